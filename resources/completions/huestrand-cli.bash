# SPDX-FileCopyrightText: The Huestrand developers
# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for huestrand-cli

_huestrand_cli() {
    local cur prev
    cur="${COMP_WORDS[COMP_CWORD]}"
    prev=""
    ((COMP_CWORD > 0)) && prev="${COMP_WORDS[COMP_CWORD - 1]}"
    local codes="html-dq html-sq html-unquoted bbcode ansi ansi256 term mc-hex mc-section
        mc-ampersand minimessage mc-json discord irc latex pango"
    case "$prev" in
        -c | --code)
            mapfile -t COMPREPLY < <(compgen -W "$codes" -- "$cur")
            return
            ;;
        --tag)
            mapfile -t COMPREPLY < <(compgen -W "font span" -- "$cur")
            return
            ;;
        --space)
            mapfile -t COMPREPLY < <(compgen -W "srgb srgb-linear oklab oklch hsl hsv" -- "$cur")
            return
            ;;
        --hue)
            mapfile -t COMPREPLY < <(compgen -W "shorter longer increasing decreasing" -- "$cur")
            return
            ;;
        --simulate)
            mapfile -t COMPREPLY < <(compgen -W "protanopia deuteranopia tritanopia achromatopsia" \
                -- "$cur")
            return
            ;;
        -p | --preset)
            local names
            names="$("${COMP_WORDS[0]}" --list-presets 2>/dev/null | cut -f1)"
            local IFS=$'\n'
            mapfile -t COMPREPLY < <(compgen -W "$names" -- "$cur")
            return
            ;;
        -f | --file)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        --template | --from | --to | -s | --stops | --merge | --max-length | --chars-per-colour | --page | \
            --min-contrast)
            return
            ;;
    esac
    if [[ "$cur" == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "-c --code --tag --template --from --to -s --stops
            -p --preset --space --hue -r --reverse --skip-spaces --escape --merge --max-length --chars-per-colour
            --bold --italic --underline --strike --compact --page --min-contrast --simulate
            -f --file -n --no-newline --stats --decode --list-presets -h --help -v --version" \
            -- "$cur")
    fi
}
complete -o default -F _huestrand_cli huestrand-cli
