<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Application</name>
    <message>
        <location filename="../src/ui/RunHuestrand.cpp" line="54"/>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <location filename="../src/cli/LegibilityFigures.cpp" line="49"/>
        <source>предупреждение: опорные цвета %1 (%2) и %3 (%4) при %5 выглядят одинаково (ΔE OK %6, меньше %7)</source>
        <translation>warning: stops %1 (%2) and %3 (%4) look alike with %5 (ΔE OK %6, under %7)</translation>
    </message>
    <message>
        <location filename="../src/cli/Cli.cpp" line="59"/>
        <location filename="../src/cli/main.cpp" line="85"/>
        <source>не записать в стандартный вывод: %1</source>
        <translation>cannot write to standard output: %1</translation>
    </message>
    <message>
        <location filename="../src/cli/Cli.cpp" line="114"/>
        <source>стандартный ввод</source>
        <translation>standard input</translation>
    </message>
    <message>
        <location filename="../src/cli/Cli.cpp" line="119"/>
        <source>не открыть %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <location filename="../src/cli/Cli.cpp" line="144"/>
        <location filename="../src/cli/Cli.cpp" line="276"/>
        <source>не прочитать %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <location filename="../src/cli/Cli.cpp" line="159"/>
        <location filename="../src/cli/Cli.cpp" line="285"/>
        <source>%1 — не правильный UTF-8 (байт 0x%2 на месте %3)</source>
        <translation>%1 is not valid UTF-8 (byte 0x%2 at offset %3)</translation>
    </message>
    <message>
        <location filename="../src/cli/Cli.cpp" line="189"/>
        <source>--min-contrast %1 недостижим на странице %2: ни один цвет не даёт там больше %3:1</source>
        <translation>--min-contrast %1 cannot be met on the page %2: no colour reaches more than %3:1 there</translation>
    </message>
    <message>
        <location filename="../src/cli/Cli.cpp" line="207"/>
        <source>код не уложить в --max-length %1: наименьшая возможная длина %2 знаков</source>
        <translation>the code does not fit --max-length %1: the shortest possible is %2 characters</translation>
    </message>
    <message>
        <location filename="../src/cli/Cli.cpp" line="300"/>
        <source>%1 — не код градиента: %2</source>
        <translation>%1 is not gradient code: %2</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="68"/>
        <source>вид</source>
        <translation>kind</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="69"/>
        <source>Вид кода: html-dq (по умолчанию), html-sq, html-unquoted, bbcode, ansi (24-битный цвет терминала), ansi256, term (ansi, когда COLORTERM равен truecolor или 24bit, иначе ansi256; простой текст, когда задан NO_COLOR или TERM равен dumb); для игр и чатов mc-hex (&amp;#rrggbb), mc-section (§x§r§r§g§g§b§b), mc-ampersand (&amp;x&amp;r&amp;r&amp;g&amp;g&amp;b&amp;b), minimessage, mc-json, discord (восемь цветов блока ansi), irc (шестнадцать цветов); latex (xcolor) или pango.</source>
        <translation>Markup to write: html-dq (the default), html-sq, html-unquoted, bbcode, ansi (24-bit terminal colour), ansi256, term (ansi when COLORTERM is truecolor or 24bit, else ansi256; plain text when NO_COLOR is set or TERM is dumb); for games and chat mc-hex (&amp;#rrggbb), mc-section (§x§r§r§g§g§b§b), mc-ampersand (&amp;x&amp;r&amp;r&amp;g&amp;g&amp;b&amp;b), minimessage, mc-json, discord (an ansi block&apos;s eight colours), irc (sixteen colours); latex (xcolor) or pango.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="76"/>
        <source>тег</source>
        <translation>tag</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="77"/>
        <source>Тег HTML: span (по умолчанию) или font; только для видов HTML.</source>
        <translation>HTML tag: span (the default) or font; for the HTML kinds only.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="78"/>
        <source>текст</source>
        <translation>text</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="79"/>
        <source>Своя разметка для каждого отрезка: {text} — его знаки, {hex}, {HEX}, {r}, {g}, {b} — его цвет, {digits:P} и {DIGITS:P} — шесть шестнадцатеричных цифр, каждая после P, {{ и }} — фигурные скобки.</source>
        <translation>Own markup for each run: {text} for its characters, {hex}, {HEX}, {r}, {g}, {b} for its colour, {digits:P} and {DIGITS:P} for its six hex digits each after P, {{ and }} for braces.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="83"/>
        <location filename="../src/cli/CliOptions.cpp" line="87"/>
        <location filename="../src/cli/CliOptions.cpp" line="127"/>
        <source>цвет</source>
        <translation>colour</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="84"/>
        <source>Начальный цвет (по умолчанию чёрный): любой непрозрачный цвет CSS — #rgb, #rrggbb, rrggbb, имя, rgb(), hsl(), hwb(), lab(), lch(), oklab() или oklch().</source>
        <translation>Begin colour (black by default): any opaque CSS colour, as #rgb, #rrggbb, rrggbb, a name, rgb(), hsl(), hwb(), lab(), lch(), oklab() or oklch().</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="88"/>
        <source>Конечный цвет (по умолчанию белый), как для --from.</source>
        <translation>End colour (white by default), as for --from.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="89"/>
        <source>список</source>
        <translation>list</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="90"/>
        <source>Два цвета или больше, у каждого может быть место: &apos;ЦВЕТ [МЕСТО%], ЦВЕТ [МЕСТО%], ...&apos;.</source>
        <translation>Two or more colours, each with an optional position: &apos;COLOUR [POS%], COLOUR [POS%], ...&apos;.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="93"/>
        <source>имя</source>
        <translation>name</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="94"/>
        <source>Набор цветов окна по короткому имени или названию, или один из своих (см. --list-presets).</source>
        <translation>A preset of the window&apos;s, by its short name or caption, or one of your own (see --list-presets).</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="96"/>
        <source>пространство</source>
        <translation>space</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="97"/>
        <source>Пространство смешения: srgb (по умолчанию), srgb-linear, oklab, oklch, hsl или hsv.</source>
        <translation>Interpolation space: srgb (the default), srgb-linear, oklab, oklch, hsl or hsv.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="100"/>
        <source>путь</source>
        <translation>direction</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="101"/>
        <source>Путь по кругу тонов в oklch, hsl и hsv: shorter (по умолчанию), longer, increasing или decreasing.</source>
        <translation>Way round the hue wheel in oklch, hsl and hsv: shorter (the default), longer, increasing or decreasing.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="104"/>
        <source>Отразить градиент: опорные цвета в обратном порядке, место p становится 100 - p.</source>
        <translation>Mirror the gradient: the stops in reverse order, each position p becoming 100 - p.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="108"/>
        <source>Пробелы выводятся без тега и не берут шаг цвета.</source>
        <translation>White space goes out without a tag and takes no colour step.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="110"/>
        <source>Писать &amp; &lt; &gt; &quot; &apos; мнемониками HTML (виды HTML и шаблоны).</source>
        <translation>Write &amp; &lt; &gt; &quot; &apos; as HTML entities (HTML kinds and templates).</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="112"/>
        <source>Соседи делят один тег, пока каждый в пределах этого цветового расстояния (ΔE OK; 0,02 едва заметно).</source>
        <translation>Neighbours share one tag while each stays within this colour distance (ΔE OK; 0.02 is barely seen).</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="115"/>
        <source>Код не длиннее N знаков; чтобы уложиться, знаки делят цвета.</source>
        <translation>The code is at most N characters; colours are shared to fit.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="117"/>
        <source>Один цвет на каждые N знаков; --merge и --max-length объединяют такие группы целиком.</source>
        <translation>One colour for every N characters; --merge and --max-length join such groups whole.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="119"/>
        <source>Жирный текст.</source>
        <translation>Bold text.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="120"/>
        <source>Курсив (не для discord).</source>
        <translation>Italic text (not discord).</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="121"/>
        <source>Подчёркнутый текст.</source>
        <translation>Underlined text.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="123"/>
        <source>Зачёркнутый текст (не для discord; latex нужен пакет ulem).</source>
        <translation>Struck-through text (not discord; latex needs the ulem package).</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="125"/>
        <source>minimessage: один тег &lt;gradient&gt; из опорных цветов, цвета распределяет сервер.</source>
        <translation>minimessage: one &lt;gradient&gt; tag from the stops, the server spreading the colours.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="128"/>
        <source>Цвет, на котором читают текст, как для --from (белый, чёрный для ansi и ansi256).</source>
        <translation>The colour the text is read on, as --from takes it (white, black for ansi and ansi256).</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="132"/>
        <source>Каждый знак с контрастом WCAG на странице ниже этого (от 1 до 21) меняет светлоту, пока не достигнет его; тон сохраняется.</source>
        <translation>Each character under this WCAG contrast on the page (1 to 21) moves in lightness until it reaches it; hue is kept.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="134"/>
        <source>зрение</source>
        <translation>vision</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="135"/>
        <source>Вывести цвета так, как их видят при протанопии, дейтеранопии, тританопии или ахроматопсии (для проверки, не для публикации).</source>
        <translation>Write the colours as seen with protanopia, deuteranopia, tritanopia or achromatopsia (to check, not to publish).</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="137"/>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="138"/>
        <source>Читать текст из файла; - — стандартный ввод.</source>
        <translation>Read the text from a file; - is standard input.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="140"/>
        <source>Не заканчивать вывод переводом строки.</source>
        <translation>Do not end the output with a line break.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="142"/>
        <source>Одна строка с цифрами о коде в стандартный поток ошибок.</source>
        <translation>One line of figures about the code on standard error.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="144"/>
        <source>Прочитать код градиента и вывести его простой текст; с --stats — вид, отрезки и опорные цвета (с пространством и направлением тона), дающие те же цвета (до 64), а где таких нет — ближайшие (не больше восьми) и их наибольшая ошибка error=: расстояние OKLab (0–1) между цветом знака в коде и тем, что дают опорные цвета (для ansi256 — цветом палитры).</source>
        <translation>Read gradient code and write its plain text; with --stats, the kind, the runs and stops (with their space and hue direction) that give the same colours (up to 64), or where none do, the nearest ones (at most eight) and their largest error, error=: the OKLab distance (0–1) between a character&apos;s colour in the code and the one the stops give it (for ansi256, the palette colour drawn).</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="149"/>
        <source>Перечислить наборы цветов, по одному в строке: имя, название и градиент через табуляцию.</source>
        <translation>List the presets, one a line: name, caption and gradient, apart by tabs.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="151"/>
        <source>Показать эту справку.</source>
        <translation>Show this help.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="152"/>
        <source>Показать версию.</source>
        <translation>Show the version.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="187"/>
        <source> или </source>
        <translation> or </translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="245"/>
        <source>аргумент %1 — не правильный UTF-8</source>
        <translation>argument %1 is not valid UTF-8</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="271"/>
        <source>неизвестный ключ &apos;%1&apos; (см. --help)</source>
        <translation>unknown option &apos;%1&apos; (see --help)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="277"/>
        <source>ключу &apos;%1&apos; нужно значение (см. --help)</source>
        <translation>option &apos;%1&apos; needs a value (see --help)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="279"/>
        <source>ключ &apos;%1&apos; не берёт значения (см. --help)</source>
        <translation>option &apos;%1&apos; takes no value (see --help)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="280"/>
        <source> (см. --help)</source>
        <translation> (see --help)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="283"/>
        <source>Выводит текст разметкой с градиентом, по тегу цвета на знак, в стандартный вывод.</source>
        <translation>Writes the text as gradient-coloured markup, one colour tag per character, to standard output.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="285"/>
        <source>Текст: аргументы через один пробел, после кода перевод строки. Без них — весь стандартный ввод (UTF-8); последний перевод строки в нём заканчивает и вывод. Перед текстом, что начинается с дефиса, ставьте --.</source>
        <translation>The text, its arguments joined by single spaces, and a line break after the code. Without any, all of standard input (UTF-8); a final line break there ends the output too. Put -- before a text that starts with a dash.</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="334"/>
        <source>Запуск: %1 [ключи] [ТЕКСТ...]</source>
        <translation>Usage: %1 [options] [TEXT...]</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="336"/>
        <source>Ключи:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="347"/>
        <source>Аргументы:</source>
        <translation>Arguments:</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="350"/>
        <source>Примеры:</source>
        <translation>Examples:</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="366"/>
        <source>неверный цвет %1 для --page (нужен непрозрачный цвет CSS: #rrggbb, имя, rgb(), oklch() ...)</source>
        <translation>malformed colour %1 for --page (use an opaque CSS colour: #rrggbb, a name, rgb(), oklch() ...)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="376"/>
        <source>плохое отношение %1 для --min-contrast (нужно число от 1 до 21, например 4.5)</source>
        <translation>bad ratio %1 for --min-contrast (use a number from 1 to 21, such as 4.5)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="384"/>
        <source>неизвестное зрение %1 для --simulate (нужно protanopia, deuteranopia, tritanopia или achromatopsia)</source>
        <translation>unknown vision %1 for --simulate (use protanopia, deuteranopia, tritanopia or achromatopsia)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="397"/>
        <source>плохое число %1 для %2 (нужно целое от %3)</source>
        <translation>bad number %1 for %2 (use a whole number from %3 up)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="410"/>
        <source>неизвестный вид кода %1 (нужен %2)</source>
        <translation>unknown code %1 (use %2)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="426"/>
        <source>неизвестный тег %1 (нужен %2)</source>
        <translation>unknown tag %1 (use %2)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="430"/>
        <source>--tag нельзя вместе с --template</source>
        <translation>--tag cannot go with --template</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="432"/>
        <source>--tag — для видов HTML, не для %1</source>
        <translation>--tag is for the HTML kinds, not %1</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="436"/>
        <source>--template нельзя вместе с --code</source>
        <translation>--template cannot go with --code</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="447"/>
        <source>--escape — для видов HTML и шаблонов, не для %1</source>
        <translation>--escape is for the HTML kinds and templates, not %1</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="454"/>
        <source>плохое число %1 для --merge (нужно расстояние от 0, например 0.02)</source>
        <translation>bad number %1 for --merge (use a distance from 0 up, such as 0.02)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="494"/>
        <source>%1 нельзя вместе с --preset</source>
        <translation>%1 cannot go with --preset</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="503"/>
        <source>--stops нельзя вместе с --from или --to</source>
        <translation>--stops cannot go with --from or --to</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="507"/>
        <source>ошибка в --stops: %1</source>
        <translation>bad --stops: %1</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="518"/>
        <source>неверный цвет %1 для %2 (нужен непрозрачный цвет CSS: #rrggbb, имя, rgb(), oklch() ...)</source>
        <translation>malformed colour %1 for %2 (use an opaque CSS colour: #rrggbb, a name, rgb(), oklch() ...)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="530"/>
        <source>неизвестное пространство %1 (нужно %2)</source>
        <translation>unknown space %1 (use %2)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="537"/>
        <source>неизвестный путь по тонам %1 (нужен %2)</source>
        <translation>unknown hue direction %1 (use %2)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="540"/>
        <source>--hue нужно пространство с тоном (oklch, hsl или hsv), не %1</source>
        <translation>--hue needs a space with a hue (oklch, hsl or hsv), not %1</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="554"/>
        <source>%1 нельзя вместе с %2</source>
        <translation>%1 cannot go with %2</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="588"/>
        <source>--list-presets не берёт ТЕКСТ</source>
        <translation>--list-presets takes no TEXT</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="595"/>
        <source>--file нельзя вместе с ТЕКСТОМ</source>
        <translation>--file cannot go with TEXT</translation>
    </message>
    <message>
        <location filename="../src/cli/CliOptions.cpp" line="603"/>
        <source>--decode читает стандартный ввод и не берёт ТЕКСТ</source>
        <translation>--decode reads standard input and takes no TEXT</translation>
    </message>
    <message>
        <location filename="../src/cli/CliPresets.cpp" line="56"/>
        <source>неизвестный набор &quot;%1&quot; (см. --list-presets)</source>
        <translation>unknown preset &quot;%1&quot; (see --list-presets)</translation>
    </message>
    <message>
        <location filename="../src/cli/CliPresets.cpp" line="61"/>
        <source>набор &quot;%1&quot; не читается: %2</source>
        <translation>the preset &quot;%1&quot; does not parse: %2</translation>
    </message>
    <message>
        <location filename="../src/cli/main.cpp" line="30"/>
        <location filename="../src/cli/main.cpp" line="86"/>
        <source>он закрыт</source>
        <translation>it is closed</translation>
    </message>
</context>
<context>
    <name>CodeWriter</name>
    <message>
        <location filename="../src/markup/CodeWriter.cpp" line="88"/>
        <source>одинокая &quot;}&quot; на месте %1 шаблона (скобка как знак пишется }})</source>
        <translation>lone &quot;}&quot; at character %1 of the template (write }} for a brace)</translation>
    </message>
    <message>
        <location filename="../src/markup/CodeWriter.cpp" line="105"/>
        <source>одинокая &quot;{&quot; на месте %1 шаблона (скобка как знак пишется {{)</source>
        <translation>lone &quot;{&quot; at character %1 of the template (write {{ for a brace)</translation>
    </message>
    <message>
        <location filename="../src/markup/CodeWriter.cpp" line="116"/>
        <source>в шаблоне {text} больше одного раза</source>
        <translation>the template has {text} more than once</translation>
    </message>
    <message>
        <location filename="../src/markup/CodeWriter.cpp" line="127"/>
        <source>неизвестное поле {%1} в шаблоне (есть {hex}, {HEX}, {digits:ПРИСТАВКА}, {DIGITS:ПРИСТАВКА}, {r}, {g}, {b} и {text})</source>
        <translation>unknown field {%1} in the template (use {hex}, {HEX}, {digits:PREFIX}, {DIGITS:PREFIX}, {r}, {g}, {b} and {text})</translation>
    </message>
    <message>
        <location filename="../src/markup/CodeWriter.cpp" line="140"/>
        <source>в шаблоне нет {text}</source>
        <translation>the template has no {text}</translation>
    </message>
    <message>
        <location filename="../src/markup/RunShape.cpp" line="342"/>
        <source>%1 не показывает %2</source>
        <translation>%1 cannot show %2</translation>
    </message>
    <message>
        <location filename="../src/markup/TargetKinds.cpp" line="63"/>
        <source>шаблон не показывает %1: впишите это в сам шаблон</source>
        <translation>a template cannot show %1: write it into the template</translation>
    </message>
    <message>
        <location filename="../src/markup/TargetKinds.cpp" line="69"/>
        <source>краткая запись есть только у minimessage, не у %1</source>
        <translation>the compact form is minimessage&apos;s only, not %1</translation>
    </message>
    <message>
        <location filename="../src/markup/TargetKinds.cpp" line="72"/>
        <source>шаблона</source>
        <translation>a template</translation>
    </message>
    <message>
        <location filename="../src/markup/TargetKinds.cpp" line="75"/>
        <source>краткая запись красит каждый знак: пропускать пробелы она не может</source>
        <translation>the compact form colours every character: it cannot skip spaces</translation>
    </message>
    <message>
        <location filename="../src/markup/TargetKinds.cpp" line="78"/>
        <source>краткая запись — один тег: сливать в ней нечего</source>
        <translation>the compact form is one tag: there is nothing to merge</translation>
    </message>
</context>
<context>
    <name>DecodeCode</name>
    <message>
        <location filename="../src/markup/DecodeCode.cpp" line="23"/>
        <source>%1 с байта %2</source>
        <translation>%1 at byte %2</translation>
    </message>
    <message>
        <location filename="../src/markup/DecodeCode.cpp" line="67"/>
        <source>нет ни тегов, ни кодов цвета</source>
        <translation>no colour tags or colour codes found</translation>
    </message>
    <message>
        <location filename="../src/markup/ReadAnsi.cpp" line="15"/>
        <source>незакрытая управляющая последовательность</source>
        <translation>unterminated escape sequence</translation>
    </message>
    <message>
        <location filename="../src/markup/ReadBBCode.cpp" line="15"/>
        <source>незакрытый тег [color]</source>
        <translation>unterminated [color] tag</translation>
    </message>
    <message>
        <location filename="../src/markup/ReadHtml.cpp" line="20"/>
        <source>незакрытый тег</source>
        <translation>unterminated tag</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <location filename="../src/ui/Unit1.ui" line="39"/>
        <source>Цвета:</source>
        <translation>Colours:</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="52"/>
        <source>начальный</source>
        <translation>begin</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="67"/>
        <source>Цвет надписи в начале</source>
        <translation>Colour of the text at its beginning</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="87"/>
        <source>конечный</source>
        <translation>end</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="102"/>
        <source>Цвет надписи в конце</source>
        <translation>Colour of the text at its end</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="122"/>
        <source>Заполучить цвет:</source>
        <translation>Take the colour of:</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="134"/>
        <source>начала</source>
        <translation>begin</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="150"/>
        <source>конца</source>
        <translation>end</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="174"/>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="197"/>
        <source>Текст надписи:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="244"/>
        <source>Генерировать следующий код:</source>
        <translation>Generate this code:</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="271"/>
        <source>Использовать тег:</source>
        <translation>Use the tag:</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="303"/>
        <source>Код надписи:</source>
        <translation>Code:</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="356"/>
        <source>Копировать весь код</source>
        <translation>Copy all the code</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="375"/>
        <location filename="../src/ui/Unit1.ui" line="491"/>
        <source>шрифт и размер</source>
        <translation>font and size</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="404"/>
        <location filename="../src/ui/Unit1.ui" line="520"/>
        <source>цвет шрифта</source>
        <translation>font colour</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="433"/>
        <location filename="../src/ui/Unit1.ui" line="549"/>
        <source>цвет фона</source>
        <translation>background colour</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="462"/>
        <location filename="../src/ui/Unit1.ui" line="578"/>
        <source>сброс настроек</source>
        <translation>reset the settings</translation>
    </message>
</context>
<context>
    <name>Gradient</name>
    <message>
        <location filename="../src/gradient/Gradient.cpp" line="151"/>
        <source>градиенту нужно два опорных цвета или больше, не дано ни одного</source>
        <translation>a gradient needs two or more stops, none given</translation>
    </message>
    <message>
        <location filename="../src/gradient/Gradient.cpp" line="156"/>
        <source>в градиенте не больше %1 опорных цветов, дано %2</source>
        <translation>a gradient takes at most %1 stops, %2 given</translation>
    </message>
    <message>
        <location filename="../src/gradient/Gradient.cpp" line="166"/>
        <source>опорный цвет %1 пуст</source>
        <translation>stop %1 is empty</translation>
    </message>
    <message>
        <location filename="../src/gradient/Gradient.cpp" line="178"/>
        <source>опорный цвет %1: неверный цвет %2 (нужен непрозрачный цвет CSS: #rrggbb, имя, rgb(), oklch() ...)</source>
        <translation>stop %1: malformed colour %2 (use an opaque CSS colour: #rrggbb, a name, rgb(), oklch() ...)</translation>
    </message>
    <message>
        <location filename="../src/gradient/Gradient.cpp" line="187"/>
        <source>опорный цвет %1: место %2 — не проценты (нужно, например, 40%)</source>
        <translation>stop %1: position %2 is not a percentage (use e.g. 40%)</translation>
    </message>
    <message>
        <location filename="../src/gradient/Gradient.cpp" line="200"/>
        <source>опорный цвет %1: число %2 слишком длинное (нужно не больше %3 цифр)</source>
        <translation>stop %1: number %2 is too long (use at most %3 digits)</translation>
    </message>
    <message>
        <location filename="../src/gradient/Gradient.cpp" line="205"/>
        <source>опорный цвет %1: плохое число %2</source>
        <translation>stop %1: bad number %2</translation>
    </message>
    <message>
        <location filename="../src/gradient/Gradient.cpp" line="218"/>
        <source>градиенту нужно два опорных цвета или больше, дано %1</source>
        <translation>a gradient needs two or more stops, %1 given</translation>
    </message>
</context>
<context>
    <name>GradientPanel</name>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="27"/>
        <location filename="../src/ui/GradientPanel.ui" line="48"/>
        <source>Просмотр</source>
        <translation>Preview</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="51"/>
        <source>Надпись так, как её увидит читатель</source>
        <translation>The text as a reader will see it</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="66"/>
        <location filename="../src/ui/GradientPanel.ui" line="69"/>
        <source>Тёмный фон</source>
        <translation>Dark page</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="72"/>
        <source>Проверить, читается ли надпись на тёмной странице</source>
        <translation>Check that the text reads on a dark page</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="129"/>
        <source>Сколько показано</source>
        <translation>How much is shown</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="144"/>
        <location filename="../src/ui/GradientPanel.ui" line="178"/>
        <source>Опорные цвета</source>
        <translation>Colour stops</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="169"/>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="174"/>
        <source>Место</source>
        <translation>Position</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="181"/>
        <source>Первый и последний цвет - начальный и конечный</source>
        <translation>The first and last are the begin and end colours</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="194"/>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="197"/>
        <source>Добавить цвет</source>
        <translation>Add a stop</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="200"/>
        <source>Добавить цвет после выбранного</source>
        <translation>Add a stop after the selected one</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="210"/>
        <source>Цвет...</source>
        <translation>Colour...</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="213"/>
        <source>Сменить цвет</source>
        <translation>Change the colour</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="216"/>
        <source>Выбрать другой цвет для выбранной строки</source>
        <translation>Choose another colour for the selected row</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="226"/>
        <source>Убрать</source>
        <translation>Remove</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="229"/>
        <source>Убрать цвет</source>
        <translation>Remove the stop</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="232"/>
        <source>Убрать выбранный промежуточный цвет</source>
        <translation>Remove the selected stop in between</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="242"/>
        <source>Место выбранного цвета</source>
        <translation>Position of the selected stop</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="245"/>
        <source>Где в тексте стоит выбранный цвет, в процентах длины</source>
        <translation>Where in the text the selected stop sits, in percent of its length</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="266"/>
        <source>Обратить</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="269"/>
        <source>Поставить цвета в обратном порядке</source>
        <translation>Put the colours in reverse order</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="272"/>
        <source>Обратить градиент</source>
        <translation>Reverse the gradient</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="282"/>
        <source>Ровно</source>
        <translation>Even</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="285"/>
        <source>Расставить промежуточные цвета на равных расстояниях</source>
        <translation>Spread the colours in between at equal distances</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="288"/>
        <source>Расставить цвета ровно</source>
        <translation>Spread the colours evenly</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="298"/>
        <source>Случайно</source>
        <translation>Random</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="301"/>
        <source>Новые цвета: случайные оттенки одной яркости и насыщенности</source>
        <translation>New colours: random hues of one lightness and chroma</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="304"/>
        <source>Случайные цвета</source>
        <translation>Random colours</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="319"/>
        <source>Смешивание и код</source>
        <translation>Mixing and code</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="340"/>
        <source>Смешивать в:</source>
        <translation>Mix in:</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="350"/>
        <source>Пространство цветов</source>
        <translation>Colour space</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="353"/>
        <source>Как смешиваются соседние цвета</source>
        <translation>How neighbouring colours mix</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="360"/>
        <source>Оттенок:</source>
        <translation>Hue:</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="370"/>
        <source>Направление оттенка</source>
        <translation>Hue direction</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="373"/>
        <source>Каким путём идти по кругу оттенков</source>
        <translation>Which way to go round the hue wheel</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="380"/>
        <location filename="../src/ui/GradientPanel.ui" line="383"/>
        <source>Пробелы без тегов</source>
        <translation>Spaces without tags</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="386"/>
        <source>Не красить пробелы: код короче, вид тот же</source>
        <translation>Leave spaces uncoloured: shorter code, same look</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="393"/>
        <source>Экранировать &lt; &gt; &amp;&amp;</source>
        <translation>Escape &lt; &gt; &amp;&amp;</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="396"/>
        <source>Экранировать знаки HTML</source>
        <translation>Escape HTML characters</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="399"/>
        <source>Писать знаки &lt; &gt; &amp; &quot; так, чтобы браузер показал их как текст</source>
        <translation>Write &lt; &gt; &amp; &quot; so that a browser shows them as text</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="419"/>
        <source>Свой шаблон:</source>
        <translation>Own template:</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="422"/>
        <source>Свой шаблон кода</source>
        <translation>Own code template</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="425"/>
        <source>Писать код по своему шаблону вместо выбранного слева</source>
        <translation>Write the code by your own template instead of the kind chosen on the left</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="432"/>
        <source>Шаблон кода</source>
        <translation>Code template</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="441"/>
        <source>Шаблон одного цвета: {text} - знаки, {hex} или {HEX} - цвет rrggbb, {r} {g} {b} - его части числами</source>
        <translation>Template of one colour: {text} the characters, {hex} or {HEX} the colour as rrggbb, {r} {g} {b} its parts as numbers</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="448"/>
        <source>Знаков на цвет:</source>
        <translation>Characters per colour:</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="458"/>
        <source>Знаков на один цвет</source>
        <translation>Characters to one colour</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="461"/>
        <source>Один цвет на каждые столько знаков, как в играх; 1 - свой цвет каждому знаку</source>
        <translation>One colour for every so many characters, as in games; 1 gives each character its own</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="480"/>
        <location filename="../src/ui/GradientPanel.ui" line="501"/>
        <source>Длина кода</source>
        <translation>Code length</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="511"/>
        <source>Предел:</source>
        <translation>Limit:</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="521"/>
        <source>Предел длины</source>
        <translation>Length limit</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="524"/>
        <source>Сколько знаков принимает форум или чат</source>
        <translation>How many characters the forum or chat accepts</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="537"/>
        <source>Уложить</source>
        <translation>Fit to limit</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="540"/>
        <source>Уложить в предел</source>
        <translation>Fit into the limit</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="543"/>
        <source>Объединять соседние знаки одного цвета, пока код не уложится в предел</source>
        <translation>Merge neighbouring characters into one colour until the code fits the limit</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="550"/>
        <source>Отклонение цветов</source>
        <translation>Colour error</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="566"/>
        <source>Наборы цветов</source>
        <translation>Presets</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="587"/>
        <source>Набор цветов</source>
        <translation>Preset</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="590"/>
        <source>Готовые и сохранённые вами градиенты</source>
        <translation>Ready-made gradients and the ones you saved</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="597"/>
        <source>Взять</source>
        <translation>Apply</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="600"/>
        <source>Взять набор цветов</source>
        <translation>Apply the preset</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="610"/>
        <source>Сохранить...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="613"/>
        <source>Сохранить набор цветов</source>
        <translation>Save the preset</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="623"/>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="626"/>
        <source>Удалить набор цветов</source>
        <translation>Delete the preset</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="636"/>
        <source>Прочитать код...</source>
        <translation>Read code back...</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="639"/>
        <source>Прочитать код</source>
        <translation>Read code back</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="642"/>
        <source>Взять текст и цвета из готового кода: из буфера обмена или вставленного</source>
        <translation>Take the text and colours from existing code: from the clipboard or pasted</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="652"/>
        <source>Экспорт...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="655"/>
        <source>Записать свои наборы в текстовый файл, чтобы поделиться ими</source>
        <translation>Write your sets to a text file to share them</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="658"/>
        <source>Экспорт наборов</source>
        <translation>Export sets</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="668"/>
        <source>Импорт...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="671"/>
        <source>Добавить наборы из текстового файла: по одному в строке, «ИМЯ = ЦВЕТА; ПРОСТРАНСТВО ОТТЕНОК»</source>
        <translation>Add sets from a text file, one a line: “NAME = COLOURS; SPACE HUE”</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="674"/>
        <source>Импорт наборов</source>
        <translation>Import sets</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="79"/>
        <source>Свой:</source>
        <translation>Own:</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="82"/>
        <source>Свой фон</source>
        <translation>Own page</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="85"/>
        <source>Фон страницы, на которой будет надпись, например цвет форума</source>
        <translation>The page the text will be on, such as a forum&apos;s background</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="92"/>
        <source>Цвет своего фона</source>
        <translation>Own page colour</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="95"/>
        <source>Выбрать цвет фона</source>
        <translation>Choose the page colour</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="105"/>
        <source>Как увидят</source>
        <translation>Seen as</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="108"/>
        <source>Как увидят: просмотр глазами людей с нарушениями цветового зрения; код не меняется</source>
        <translation>Seen as: the preview as people with colour-vision deficiencies see it; the code does not change</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="119"/>
        <source>Контраст</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="122"/>
        <source>Наименьший контраст знака с фоном по WCAG 2.x; для текста нужно не меньше 4.5:1, знаки ниже подчёркнуты волной</source>
        <translation>The lowest WCAG 2.x contrast of a character with the page; text needs at least 4.5:1, characters below it have a wavy underline</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="406"/>
        <location filename="../src/ui/GradientPanel.ui" line="409"/>
        <source>Сделать читаемым</source>
        <translation>Make readable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="412"/>
        <source>Знаки с контрастом ниже 4.5:1 становятся светлее или темнее, оттенок сохраняется</source>
        <translation>Characters under 4.5:1 contrast become lighter or darker, keeping their hue</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../src/ui/StoreMessages.cpp" line="11"/>
        <source>Ошибка при чтении реестра</source>
        <translation>Error reading the settings</translation>
    </message>
    <message>
        <location filename="../src/ui/StoreMessages.cpp" line="15"/>
        <source>Не вы постарались?
Если да, то больше с реестром не играйтесь
Если вы не при чём, то сообщите о глюке автору</source>
        <translation>Was that you?
If so, stop playing with the settings
If not, tell the author about the glitch</translation>
    </message>
    <message>
        <location filename="../src/ui/StoreMessages.cpp" line="22"/>
        <source>Ошибка при записи в реестр</source>
        <translation>Error writing the settings</translation>
    </message>
    <message>
        <location filename="../src/ui/StoreMessages.cpp" line="26"/>
        <source>Глюк???</source>
        <translation>Glitch???</translation>
    </message>
</context>
<context>
    <name>TAbout</name>
    <message>
        <location filename="../src/ui/Unit2.ui" line="96"/>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="127"/>
        <source>Версия 0.5.1</source>
        <translation>Version 0.5.1</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="208"/>
        <source>Автор:</source>
        <translation>Author:</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="419"/>
        <source>Фотографическое искусство</source>
        <translation>Photographic art</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="483"/>
        <source>Ежедневники</source>
        <translation>Diaries</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="547"/>
        <source>Официальная страница автора</source>
        <translation>The author&apos;s official page</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="611"/>
        <source>Забаним спамеров!</source>
        <translation>Let&apos;s ban the spammers!</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="675"/>
        <source>Заполнить анкету</source>
        <translation>Fill in the questionnaire</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="739"/>
        <source>Стихи Velmora  (2001+)</source>
        <translation>Poems by Velmora  (2001+)</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="803"/>
        <source>Форум по программам</source>
        <translation>Forum on the programs</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="822"/>
        <source>Всё OK!</source>
        <translation>All OK!</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="880"/>
        <source>Ростов-на-Дону, Батайск, Аксай</source>
        <translation>Rostov-on-Don, Bataysk, Aksay</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit2.ui" line="883"/>
        <source>Не всё OK ? С Вашим ПК? Не беда. Мы Вам поможем! --pelmarix</source>
        <translation>Not all OK with your PC? No trouble. We will help! --pelmarix</translation>
    </message>
</context>
<context>
    <name>huestrand::Application</name>
    <message>
        <location filename="../src/ui/Application.cpp" line="21"/>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>huestrand::BuiltInPresets</name>
    <message>
        <location filename="../src/choices/BuiltInPresets.cpp" line="12"/>
        <source>Радуга</source>
        <translation>Rainbow</translation>
    </message>
    <message>
        <location filename="../src/choices/BuiltInPresets.cpp" line="14"/>
        <source>Закат</source>
        <translation>Sunset</translation>
    </message>
    <message>
        <location filename="../src/choices/BuiltInPresets.cpp" line="16"/>
        <source>Море</source>
        <translation>Sea</translation>
    </message>
    <message>
        <location filename="../src/choices/BuiltInPresets.cpp" line="18"/>
        <source>Огонь</source>
        <translation>Fire</translation>
    </message>
    <message>
        <location filename="../src/choices/BuiltInPresets.cpp" line="20"/>
        <source>Лёд</source>
        <translation>Ice</translation>
    </message>
    <message>
        <location filename="../src/choices/BuiltInPresets.cpp" line="21"/>
        <source>Чёрно-белый</source>
        <translation>Black and white</translation>
    </message>
</context>
<context>
    <name>huestrand::GradientBar</name>
    <message>
        <location filename="../src/ui/GradientBar.cpp" line="37"/>
        <source>Полоса градиента</source>
        <translation>Gradient bar</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientBar.cpp" line="38"/>
        <source>Тяните метку, чтобы сдвинуть цвет, или прочь с полосы, чтобы убрать; двойной щелчок меняет цвет; щелчок по полосе добавляет цвет. Стрелки сдвигают на 1 % (с Shift на 10 %), Delete убирает</source>
        <translation>Drag a handle to move its colour, or off the bar to remove it; double-click to change its colour; click the bar to add a colour. The arrow keys move it by 1 % (10 % with Shift), Delete removes it</translation>
    </message>
</context>
<context>
    <name>huestrand::GradientPanel</name>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="166"/>
        <source>sRGB (по каналам)</source>
        <translation>sRGB (channel by channel)</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="167"/>
        <source>Каждый канал по прямой от цвета к цвету: середина темнее и серее</source>
        <translation>Each channel in a straight line from colour to colour: the middle comes out darker and greyer</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="168"/>
        <source>Линейный RGB</source>
        <translation>Linear RGB</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="168"/>
        <source>Смешивание света: середина светлее</source>
        <translation>Mixing light: a brighter middle</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="169"/>
        <source>OKLab</source>
        <translation>OKLab</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="169"/>
        <source>Ровная на глаз яркость, без серой середины</source>
        <translation>Even lightness to the eye, no grey middle</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="170"/>
        <source>OKLCh (по кругу)</source>
        <translation>OKLCh (hue wheel)</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="170"/>
        <source>Через оттенки радуги, ровная яркость</source>
        <translation>Through the rainbow hues, even lightness</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="171"/>
        <source>HSL (по кругу)</source>
        <translation>HSL (hue wheel)</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="171"/>
        <source>Через оттенки радуги, как в редакторах</source>
        <translation>Through the rainbow hues, as in editors</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="172"/>
        <source>HSV (по кругу)</source>
        <translation>HSV (hue wheel)</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="172"/>
        <source>Через оттенки радуги, яркие цвета</source>
        <translation>Through the rainbow hues, vivid colours</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="183"/>
        <source>короткий путь</source>
        <translation>shorter way</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="183"/>
        <source>Меньшей дугой круга оттенков</source>
        <translation>Along the smaller arc of the hue wheel</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="184"/>
        <source>длинный путь</source>
        <translation>longer way</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="185"/>
        <source>Большей дугой, через все остальные оттенки</source>
        <translation>Along the larger arc, through all other hues</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="186"/>
        <source>по возрастанию</source>
        <translation>increasing</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="186"/>
        <source>Оттенок только растёт</source>
        <translation>The hue only grows</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="187"/>
        <source>по убыванию</source>
        <translation>decreasing</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="187"/>
        <source>Оттенок только убывает</source>
        <translation>The hue only falls</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="198"/>
        <source>%1 - строка чата игры</source>
        <translation>%1 - game chat line</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="200"/>
        <source>%1 - сообщение в чате</source>
        <translation>%1 - chat message</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="599"/>
        <source>Копировать весь код</source>
        <translation>Copy all the code</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="608"/>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="913"/>
        <source>Код длиннее предела на %1 зн.</source>
        <translation>The code is %1 characters over the limit</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="922"/>
        <source>Отклонение цветов</source>
        <translation>Colour error</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="195"/>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="123"/>
        <source>Предел длины</source>
        <translation>Length limit</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="458"/>
        <source>начало</source>
        <translation>begin</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="459"/>
        <source>конец</source>
        <translation>end</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="863"/>
        <source>показано начало: %1 из %2 КБ</source>
        <translation>beginning shown: %1 of %2 KB</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="868"/>
        <source>Показана вся надпись</source>
        <translation>The whole text is shown</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="873"/>
        <source>знаков: %1, байт: %2</source>
        <translation>characters: %1, bytes: %2</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="874"/>
        <source>Длина кода: %1</source>
        <translation>Code length: %1</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="884"/>
        <source>незаметно</source>
        <translation>unnoticeable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="886"/>
        <source>едва заметно</source>
        <translation>barely noticeable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="888"/>
        <source>заметно</source>
        <translation>noticeable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="889"/>
        <source>сильно заметно</source>
        <translation>clearly noticeable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="911"/>
        <source>Отличие цветов: %1</source>
        <translation>Colour difference: %1</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="205"/>
        <source>обычное</source>
        <translation>ordinary</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="206"/>
        <source>Обычное цветовое зрение</source>
        <translation>Ordinary colour vision</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="212"/>
        <source>протанопия</source>
        <translation>protanopia</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="213"/>
        <source>Без красных колбочек: красный тёмный, красный и зелёный похожи</source>
        <translation>No red cones: red is dark, red and green look alike</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="215"/>
        <source>дейтеранопия</source>
        <translation>deuteranopia</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="216"/>
        <source>Без зелёных колбочек: красный и зелёный похожи (чаще всего)</source>
        <translation>No green cones: red and green look alike (the most common)</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="217"/>
        <source>тританопия</source>
        <translation>tritanopia</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="218"/>
        <source>Без синих колбочек: синий и зелёный, жёлтый и розовый похожи</source>
        <translation>No blue cones: blue and green, yellow and pink look alike</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="219"/>
        <source>ахроматопсия</source>
        <translation>achromatopsia</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="219"/>
        <source>Без цвета, только светлота</source>
        <translation>No colour, lightness only</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="710"/>
        <source>контраст %1:1 — читается легко</source>
        <translation>contrast %1:1 — easy to read</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="712"/>
        <source>контраст %1:1 — читается</source>
        <translation>contrast %1:1 — readable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="714"/>
        <source>контраст %1:1 — читается с трудом</source>
        <translation>contrast %1:1 — hard to read</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="716"/>
        <source>контраст %1:1 — плохо читается</source>
        <translation>contrast %1:1 — poorly readable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="718"/>
        <source>, ниже 4.5:1 знаков: %1</source>
        <translation>, under 4.5:1: %1</translation>
    </message>
</context>
<context>
    <name>huestrand::ReadBackDialog</name>
    <message>
        <location filename="../src/ui/ReadBackDialog.cpp" line="15"/>
        <source>Прочитать код</source>
        <translation>Read code back</translation>
    </message>
    <message>
        <location filename="../src/ui/ReadBackDialog.cpp" line="17"/>
        <source>Вставьте код надписи (HTML или BB-код):</source>
        <translation>Paste the code (HTML or BB-code):</translation>
    </message>
    <message>
        <location filename="../src/ui/ReadBackDialog.cpp" line="20"/>
        <source>Код для чтения</source>
        <translation>Code to read</translation>
    </message>
</context>
<context>
    <name>huestrand::TForm1</name>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="106"/>
        <source>HTML (с кавычками &quot;) - для веб-сайтов, блогов</source>
        <translation>HTML (with &quot; quotes) - for web sites, blogs</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="107"/>
        <source>HTML (с кавычками &apos;) - для веб-сайтов, блогов</source>
        <translation>HTML (with &apos; quotes) - for web sites, blogs</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="108"/>
        <source>HTML (без кавычек) - для веб-сайтов, блогов</source>
        <translation>HTML (no quotes) - for web sites, blogs</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="109"/>
        <source>BB-код - для форумов, гостевых книг</source>
        <translation>BB-code - for forums, guest books</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="110"/>
        <source>font (старый)</source>
        <translation>font (old)</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="110"/>
        <source>span (рекоменд.)</source>
        <translation>span (recommended)</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="370"/>
        <source>Ошибка в шаблоне: нужно ровно одно поле {text}, другие поля - {hex}, {HEX}, {digits:§}, {r}, {g}, {b}; фигурная скобка как знак пишется дважды: {{ или }}.</source>
        <translation>Error in the template: it needs exactly one {text} field; the other fields are {hex}, {HEX}, {digits:§}, {r}, {g}, {b}; a brace as a character is written twice: {{ or }}.</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="376"/>
        <source>Не уложить: наименьшая возможная длина кода - %1</source>
        <translation>Cannot fit: the shortest possible code is %1 characters</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="410"/>
        <source>« &amp;Градиент</source>
        <translation>« &amp;Gradient</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="410"/>
        <source>&amp;Градиент »</source>
        <translation>&amp;Gradient »</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="411"/>
        <source>Скрыть панель градиента</source>
        <translation>Hide the gradient panel</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="412"/>
        <source>Опорные цвета, просмотр, длина кода и наборы цветов</source>
        <translation>Colour stops, preview, code length and presets</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="413"/>
        <source>Панель градиента</source>
        <translation>Gradient panel</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="494"/>
        <source>Прочитать код</source>
        <translation>Read code back</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="495"/>
        <source>Здесь нет кода надписи: ни цветных тегов, ни кодов цвета, или код оборван на полуслове.</source>
        <translation>There is no gradient code here: no colour tags or colour codes, or the code is cut short.</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="561"/>
        <location filename="../src/ui/Unit1.cpp" line="569"/>
        <source>Сохранить набор цветов</source>
        <translation>Save the preset</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="562"/>
        <source>Название набора:</source>
        <translation>Name of the preset:</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="570"/>
        <source>Набор «%1» уже есть. Заменить его нынешними цветами?</source>
        <translation>There is already a set called “%1”. Replace it with the current colours?</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="585"/>
        <source>Удалить набор цветов</source>
        <translation>Delete the preset</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="586"/>
        <source>Удалить набор «%1»?</source>
        <translation>Delete the set “%1”?</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="595"/>
        <location filename="../src/ui/Unit1.cpp" line="608"/>
        <source>Экспорт наборов цветов</source>
        <translation>Export colour sets</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="599"/>
        <location filename="../src/ui/Unit1.cpp" line="617"/>
        <source>Наборы цветов (*.txt)</source>
        <translation>Colour sets (*.txt)</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="600"/>
        <source>наборы-цветов.txt</source>
        <translation>colour-sets.txt</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="609"/>
        <source>Не записать файл %1: %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="613"/>
        <location filename="../src/ui/Unit1.cpp" line="624"/>
        <location filename="../src/ui/Unit1.cpp" line="640"/>
        <location filename="../src/ui/Unit1.cpp" line="655"/>
        <source>Импорт наборов цветов</source>
        <translation>Import colour sets</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="625"/>
        <source>Не прочитать файл %1: %2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="641"/>
        <source>Набор «%1» уже есть. Заменить его набором из файла?</source>
        <translation>There is already a set called “%1”. Replace it with the one from the file?</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="657"/>
        <source>В файле нет ни одного набора.</source>
        <translation>The file holds no set.</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="658"/>
        <source>Добавлено наборов: %1. Не прочитаны строки: %2 (нужно «ИМЯ = ЦВЕТА; ПРОСТРАНСТВО ОТТЕНОК»).</source>
        <translation>Sets added: %1. Lines not read: %2 (each must be “NAME = COLOURS; SPACE HUE”).</translation>
    </message>
</context>
<context>
    <name>huestrand::TargetChoices</name>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="41"/>
        <source>Куда:</source>
        <translation>Where:</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="44"/>
        <source>Куда пойдёт код</source>
        <translation>Where the code goes</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="45"/>
        <source>Код для игры, чата, IRC, LaTeX или рабочего стола вместо выбранного слева</source>
        <translation>Code for a game, chat, IRC, LaTeX or the desktop instead of the kind chosen on the left</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="55"/>
        <source>как выбрано слева</source>
        <translation>as chosen on the left</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="56"/>
        <source>игра: &amp;#rrggbb (плагины)</source>
        <translation>game: &amp;#rrggbb (plugins)</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="57"/>
        <source>игра: §x§r§r… (сервер)</source>
        <translation>game: §x§r§r… (server)</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="58"/>
        <source>игра: &amp;x&amp;r&amp;r… (файлы настроек)</source>
        <translation>game: &amp;x&amp;r&amp;r… (config files)</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="59"/>
        <source>игра: MiniMessage</source>
        <translation>game: MiniMessage</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="60"/>
        <source>игра: MiniMessage, одним тегом</source>
        <translation>game: MiniMessage, one tag</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="61"/>
        <source>игра: JSON (команды, книги, таблички)</source>
        <translation>game: JSON (commands, books, signs)</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="62"/>
        <source>чат: блок ansi, 8 цветов</source>
        <translation>chat: ansi block, 8 colours</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="63"/>
        <source>IRC, 16 цветов</source>
        <translation>IRC, 16 colours</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="64"/>
        <source>LaTeX (xcolor)</source>
        <translation>LaTeX (xcolor)</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="65"/>
        <source>Pango (панели, уведомления)</source>
        <translation>Pango (panels, notifications)</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="72"/>
        <source>Ж</source>
        <translation>B</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="72"/>
        <source>Жирный</source>
        <translation>Bold</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="74"/>
        <source>К</source>
        <translation>I</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="74"/>
        <source>Курсив</source>
        <translation>Italic</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="75"/>
        <source>Ч</source>
        <translation>U</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="75"/>
        <source>Подчёркнутый</source>
        <translation>Underline</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="77"/>
        <source>З</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../src/ui/TargetChoices.cpp" line="77"/>
        <source>Зачёркнутый</source>
        <translation>Strikethrough</translation>
    </message>
</context>
</TS>
