// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Parses pango markup from standard input with the library's own parser and
// writes its plain text, then one line a colour span: "start end rrggbb
// bold italic underline strike" (byte offsets, styles 0 or 1), to standard
// error. Exit status 1 with the parser's message when it refuses.
#include <pango/pango.h>

#include <stdio.h>
#include <string.h>

typedef struct {
    guint start, end; // the span's
    int weight, style, underline, strike;
} Styles;

static gboolean styleAt(PangoAttribute* attribute, gpointer data) {
    Styles* s = data;
    if (attribute->start_index != s->start || attribute->end_index != s->end)
        return FALSE;
    switch (attribute->klass->type) {
    case PANGO_ATTR_WEIGHT:
        s->weight = ((PangoAttrInt*)attribute)->value == PANGO_WEIGHT_BOLD;
        break;
    case PANGO_ATTR_STYLE:
        s->style = ((PangoAttrInt*)attribute)->value == PANGO_STYLE_ITALIC;
        break;
    case PANGO_ATTR_UNDERLINE:
        s->underline = ((PangoAttrInt*)attribute)->value == PANGO_UNDERLINE_SINGLE;
        break;
    case PANGO_ATTR_STRIKETHROUGH:
        s->strike = ((PangoAttrInt*)attribute)->value != 0;
        break;
    default:
        break;
    }
    return FALSE;
}

int main(void) {
    GString* input = g_string_new(NULL);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, stdin)) > 0)
        g_string_append_len(input, buffer, (gssize)n);
    PangoAttrList* attributes = NULL;
    char* text = NULL;
    GError* error = NULL;
    if (!pango_parse_markup(input->str, (int)input->len, 0, &attributes, &text, NULL, &error)) {
        fprintf(stderr, "%s\n", error->message);
        return 1;
    }
    fwrite(text, 1, strlen(text), stdout);
    GSList* all = pango_attr_list_get_attributes(attributes);
    for (GSList* i = all; i; i = i->next) {
        PangoAttribute* a = i->data;
        if (a->klass->type != PANGO_ATTR_FOREGROUND)
            continue;
        const PangoColor c = ((PangoAttrColor*)a)->color;
        Styles s = {a->start_index, a->end_index, 0, 0, 0, 0};
        PangoAttrList* styles = pango_attr_list_filter(attributes, styleAt, &s);
        if (styles)
            pango_attr_list_unref(styles);
        fprintf(stderr, "%u %u %02x%02x%02x %d %d %d %d\n", a->start_index, a->end_index,
                c.red >> 8, c.green >> 8, c.blue >> 8, s.weight, s.style, s.underline, s.strike);
    }
    g_slist_free_full(all, (GDestroyNotify)pango_attribute_destroy);
    pango_attr_list_unref(attributes);
    g_free(text);
    g_string_free(input, TRUE);
    return 0;
}
