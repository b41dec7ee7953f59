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
    <name>Form1</name>
    <message>
        <location filename="../src/ui/Unit1.ui" line="39"/>
        <source>Цвета:</source>
        <translation>Hues:</translation>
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
        <translation>Take the colour:</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="134"/>
        <source>начала</source>
        <translation>of begin</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.ui" line="150"/>
        <source>конца</source>
        <translation>of end</translation>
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
        <location filename="../src/ui/GradientPanel.ui" line="129"/>
        <source>Сколько показано</source>
        <translation>How much is shown</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="144"/>
        <location filename="../src/ui/GradientPanel.ui" line="175"/>
        <source>Опорные цвета</source>
        <translation>Colour stops</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="166"/>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="171"/>
        <source>Место</source>
        <translation>Position</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="178"/>
        <source>Первый и последний цвет - начальный и конечный</source>
        <translation>The first and last are the begin and end colours</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="191"/>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="194"/>
        <source>Добавить цвет</source>
        <translation>Add a stop</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="197"/>
        <source>Добавить цвет после выбранного</source>
        <translation>Add a stop after the selected one</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="207"/>
        <source>Цвет...</source>
        <translation>Colour...</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="210"/>
        <source>Сменить цвет</source>
        <translation>Change the colour</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="213"/>
        <source>Выбрать другой цвет для выбранной строки</source>
        <translation>Choose another colour for the selected row</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="223"/>
        <source>Убрать</source>
        <translation>Remove</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="226"/>
        <source>Убрать цвет</source>
        <translation>Remove the stop</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="229"/>
        <source>Убрать выбранный промежуточный цвет</source>
        <translation>Remove the selected stop in between</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="239"/>
        <source>Место выбранного цвета</source>
        <translation>Position of the selected stop</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="242"/>
        <source>Где в тексте стоит выбранный цвет, в процентах длины</source>
        <translation>Where in the text the selected stop sits, in percent of its length</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="264"/>
        <source>Смешивание и код</source>
        <translation>Mixing and code</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="285"/>
        <source>Смешивать в:</source>
        <translation>Mix in:</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="295"/>
        <source>Пространство цветов</source>
        <translation>Colour space</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="298"/>
        <source>Как смешиваются соседние цвета</source>
        <translation>How neighbouring colours mix</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="305"/>
        <source>Оттенок:</source>
        <translation>Hue:</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="315"/>
        <source>Направление оттенка</source>
        <translation>Hue direction</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="318"/>
        <source>Каким путём идти по кругу оттенков</source>
        <translation>Which way to go round the hue wheel</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="325"/>
        <location filename="../src/ui/GradientPanel.ui" line="328"/>
        <source>Пробелы без тегов</source>
        <translation>Spaces without tags</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="331"/>
        <source>Не красить пробелы: код короче, вид тот же</source>
        <translation>Leave spaces uncoloured: shorter code, same look</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="338"/>
        <source>Экранировать &lt; &gt; &amp;&amp;</source>
        <translation>Escape &lt; &gt; &amp;&amp;</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="341"/>
        <source>Экранировать знаки HTML</source>
        <translation>Escape HTML characters</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="344"/>
        <source>Писать знаки &lt; &gt; &amp; &quot; так, чтобы браузер показал их как текст</source>
        <translation>Write &lt; &gt; &amp; &quot; so that a browser shows them as text</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="351"/>
        <location filename="../src/ui/GradientPanel.ui" line="354"/>
        <source>Сделать читаемым</source>
        <translation>Make readable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="357"/>
        <source>Знаки с контрастом ниже 4.5:1 становятся светлее или темнее, оттенок сохраняется</source>
        <translation>Characters under 4.5:1 contrast become lighter or darker, keeping their hue</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="364"/>
        <source>Свой шаблон:</source>
        <translation>Own template:</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="367"/>
        <source>Свой шаблон кода</source>
        <translation>Own code template</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="370"/>
        <source>Писать код по своему шаблону вместо выбранного слева</source>
        <translation>Write the code by your own template instead of the kind chosen on the left</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="377"/>
        <source>Шаблон кода</source>
        <translation>Code template</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="386"/>
        <source>Шаблон одного цвета: {text} - знаки, {hex} или {HEX} - цвет rrggbb, {r} {g} {b} - его части числами</source>
        <translation>Template of one colour: {text} the characters, {hex} or {HEX} the colour as rrggbb, {r} {g} {b} its parts as numbers</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="396"/>
        <location filename="../src/ui/GradientPanel.ui" line="417"/>
        <source>Длина кода</source>
        <translation>Code length</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="427"/>
        <source>Предел:</source>
        <translation>Limit:</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="437"/>
        <source>Предел длины</source>
        <translation>Length limit</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="440"/>
        <source>Сколько знаков принимает форум или чат</source>
        <translation>How many characters the forum or chat accepts</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="453"/>
        <source>Уложить</source>
        <translation>Fit</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="456"/>
        <source>Уложить в предел</source>
        <translation>Fit into the limit</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="459"/>
        <source>Объединять соседние знаки одного цвета, пока код не уложится в предел</source>
        <translation>Merge neighbouring characters into one colour until the code fits the limit</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="466"/>
        <source>Отклонение цветов</source>
        <translation>Colour error</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="482"/>
        <source>Наборы цветов</source>
        <translation>Presets</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="503"/>
        <source>Набор цветов</source>
        <translation>Preset</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="506"/>
        <source>Готовые и сохранённые вами градиенты</source>
        <translation>Ready-made gradients and the ones you saved</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="513"/>
        <source>Взять</source>
        <translation>Apply</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="516"/>
        <source>Взять набор цветов</source>
        <translation>Apply the preset</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="526"/>
        <source>Сохранить...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="529"/>
        <source>Сохранить набор цветов</source>
        <translation>Save the preset</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="539"/>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="542"/>
        <source>Удалить набор цветов</source>
        <translation>Delete the preset</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="552"/>
        <source>Прочитать код...</source>
        <translation>Read code back...</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="555"/>
        <source>Прочитать код</source>
        <translation>Read code back</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.ui" line="558"/>
        <source>Взять текст и цвета из готового кода: из буфера обмена или вставленного</source>
        <translation>Take the text and colours from existing code: from the clipboard or pasted</translation>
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
    <name>huestrand::GradientPanel</name>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="116"/>
        <source>sRGB (по каналам)</source>
        <translation>sRGB (channel by channel)</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="117"/>
        <source>Каждый канал по прямой от цвета к цвету: середина темнее и серее</source>
        <translation>Each channel in a straight line from colour to colour: the middle comes out darker and greyer</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="118"/>
        <source>Линейный RGB</source>
        <translation>Linear RGB</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="118"/>
        <source>Смешивание света: середина светлее</source>
        <translation>Mixing light: a brighter middle</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="119"/>
        <source>OKLab</source>
        <translation>OKLab</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="119"/>
        <source>Ровная на глаз яркость, без серой середины</source>
        <translation>Even lightness to the eye, no grey middle</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="120"/>
        <source>OKLCh (по кругу)</source>
        <translation>OKLCh (hue wheel)</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="120"/>
        <source>Через оттенки радуги, ровная яркость</source>
        <translation>Through the rainbow hues, even lightness</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="121"/>
        <source>HSL (по кругу)</source>
        <translation>HSL (hue wheel)</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="121"/>
        <source>Через оттенки радуги, как в редакторах</source>
        <translation>Through the rainbow hues, as in editors</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="122"/>
        <source>HSV (по кругу)</source>
        <translation>HSV (hue wheel)</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="122"/>
        <source>Через оттенки радуги, яркие цвета</source>
        <translation>Through the rainbow hues, vivid colours</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="133"/>
        <source>короткий путь</source>
        <translation>shorter way</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="133"/>
        <source>Меньшей дугой круга оттенков</source>
        <translation>Along the smaller arc of the hue wheel</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="134"/>
        <source>длинный путь</source>
        <translation>longer way</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="135"/>
        <source>Большей дугой, через все остальные оттенки</source>
        <translation>Along the larger arc, through all other hues</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="136"/>
        <source>по возрастанию</source>
        <translation>increasing</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="136"/>
        <source>Оттенок только растёт</source>
        <translation>The hue only grows</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="137"/>
        <source>по убыванию</source>
        <translation>decreasing</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="137"/>
        <source>Оттенок только убывает</source>
        <translation>The hue only falls</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="145"/>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="149"/>
        <source>обычное</source>
        <translation>ordinary</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="150"/>
        <source>Обычное цветовое зрение</source>
        <translation>Ordinary colour vision</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="156"/>
        <source>протанопия</source>
        <translation>protanopia</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="157"/>
        <source>Без красных колбочек: красный тёмный, красный и зелёный похожи</source>
        <translation>No red cones: red is dark, red and green look alike</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="159"/>
        <source>дейтеранопия</source>
        <translation>deuteranopia</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="160"/>
        <source>Без зелёных колбочек: красный и зелёный похожи (чаще всего)</source>
        <translation>No green cones: red and green look alike (the most common)</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="161"/>
        <source>тританопия</source>
        <translation>tritanopia</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="162"/>
        <source>Без синих колбочек: синий и зелёный, жёлтый и розовый похожи</source>
        <translation>No blue cones: blue and green, yellow and pink look alike</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="163"/>
        <source>ахроматопсия</source>
        <translation>achromatopsia</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="163"/>
        <source>Без цвета, только светлота</source>
        <translation>No colour, lightness only</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="362"/>
        <source>начало</source>
        <translation>begin</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="364"/>
        <source>конец</source>
        <translation>end</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="498"/>
        <source>контраст %1:1 — читается легко</source>
        <translation>contrast %1:1 — easy to read</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="500"/>
        <source>контраст %1:1 — читается</source>
        <translation>contrast %1:1 — readable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="502"/>
        <source>контраст %1:1 — читается с трудом</source>
        <translation>contrast %1:1 — hard to read</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="504"/>
        <source>контраст %1:1 — плохо читается</source>
        <translation>contrast %1:1 — poorly readable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="506"/>
        <source>, ниже 4.5:1 знаков: %1</source>
        <translation>, under 4.5:1: %1</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="607"/>
        <source>показано начало: %1 из %2 КБ</source>
        <translation>beginning shown: %1 of %2 KB</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="614"/>
        <source>знаков: %1, байт: %2</source>
        <translation>characters: %1, bytes: %2</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="621"/>
        <source>незаметно</source>
        <translation>unnoticeable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="623"/>
        <source>едва заметно</source>
        <translation>barely noticeable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="625"/>
        <source>заметно</source>
        <translation>noticeable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="626"/>
        <source>сильно заметно</source>
        <translation>clearly noticeable</translation>
    </message>
    <message>
        <location filename="../src/ui/GradientPanel.cpp" line="634"/>
        <source>Отличие цветов: %1</source>
        <translation>Colour difference: %1</translation>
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
        <location filename="../src/ui/Unit1.cpp" line="99"/>
        <source>HTML (с кавычками &quot;) - для веб-сайтов, блогов</source>
        <translation>HTML (with &quot; quotes) - for web sites, blogs</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="100"/>
        <source>HTML (с кавычками &apos;) - для веб-сайтов, блогов</source>
        <translation>HTML (with &apos; quotes) - for web sites, blogs</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="101"/>
        <source>HTML (без кавычек) - для веб-сайтов, блогов</source>
        <translation>HTML (no quotes) - for web sites, blogs</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="102"/>
        <source>BB-код - для форумов, гостевых книг</source>
        <translation>BB-code - for forums, guest books</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="103"/>
        <source>font (старый)</source>
        <translation>font (old)</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="103"/>
        <source>span (рекоменд.)</source>
        <translation>span (recommended)</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="325"/>
        <source>Ошибка в шаблоне: нужно ровно одно поле {text}, другие поля - {hex}, {HEX}, {r}, {g}, {b}; фигурная скобка как знак пишется дважды: {{ или }}.</source>
        <translation>Error in the template: it needs exactly one {text} field; the other fields are {hex}, {HEX}, {r}, {g}, {b}; a brace as a character is written twice: {{ or }}.</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="331"/>
        <source>Не уложить: наименьшая возможная длина кода - %1</source>
        <translation>Cannot fit: the shortest possible code is %1 characters</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="365"/>
        <source>« &amp;Градиент</source>
        <translation>« &amp;Gradient</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="365"/>
        <source>&amp;Градиент »</source>
        <translation>&amp;Gradient »</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="366"/>
        <source>Скрыть панель градиента</source>
        <translation>Hide the gradient panel</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="367"/>
        <source>Опорные цвета, просмотр, длина кода и наборы цветов</source>
        <translation>Colour stops, preview, code length and presets</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="368"/>
        <source>Панель градиента</source>
        <translation>Gradient panel</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="449"/>
        <source>Прочитать код</source>
        <translation>Read code back</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="450"/>
        <source>Здесь нет кода надписи: ни цветных тегов, ни кодов цвета, или код оборван на полуслове.</source>
        <translation>There is no gradient code here: no colour tags or colour codes, or the code is cut short.</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="506"/>
        <location filename="../src/ui/Unit1.cpp" line="514"/>
        <source>Сохранить набор цветов</source>
        <translation>Save the preset</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="507"/>
        <source>Название набора:</source>
        <translation>Name of the preset:</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="515"/>
        <source>Набор «%1» уже есть. Заменить его нынешними цветами?</source>
        <translation>There is already a set called “%1”. Replace it with the current colours?</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="530"/>
        <source>Удалить набор цветов</source>
        <translation>Delete the preset</translation>
    </message>
    <message>
        <location filename="../src/ui/Unit1.cpp" line="531"/>
        <source>Удалить набор «%1»?</source>
        <translation>Delete the set “%1”?</translation>
    </message>
</context>
</TS>
