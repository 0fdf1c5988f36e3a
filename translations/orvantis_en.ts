<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>AccessibleNames</name>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
</context>
<context>
    <name>AppTexts</name>
    <message>
        <source>Открыть Master - файл</source>
        <translation>Open the Master file</translation>
    </message>
    <message>
        <source>Открыть Slave - файл</source>
        <translation>Open the Slave file</translation>
    </message>
    <message>
        <source>Master-файл не найден!</source>
        <translation>Master file not found!</translation>
    </message>
    <message>
        <source>Slave-файл не найден!</source>
        <translation>Slave file not found!</translation>
    </message>
    <message>
        <source>Лист 1</source>
        <translation>Sheet 1</translation>
    </message>
    <message>
        <source>Сохранение результата</source>
        <translation>Save the result</translation>
    </message>
    <message>
        <source>Результат - пуст! Сохранение не требуется.</source>
        <translation>The result is empty; there is nothing to save.</translation>
    </message>
    <message>
        <source>Результат успешно сохранён!</source>
        <translation>Result saved!</translation>
    </message>
    <message>
        <source>Ошибка при сохранении результата!</source>
        <translation>Could not save the result!</translation>
    </message>
    <message>
        <source>Результат не был сохранён. Закрыть программу?</source>
        <translation>The result has not been saved. Quit anyway?</translation>
    </message>
    <message>
        <source>Результат не был сохранён. Сохранить?</source>
        <translation>The result has not been saved. Save it now?</translation>
    </message>
    <message>
        <source>Выбор &quot;своего каталога&quot;</source>
        <translation>Choose &quot;My catalogue&quot;</translation>
    </message>
    <message>
        <source>Не могу загрузить в Master &quot;свой каталог&quot;!</source>
        <translation>Cannot load &quot;My catalogue&quot; into Master!</translation>
    </message>
    <message>
        <source>Не могу загрузить в Slave &quot;свой каталог&quot;!</source>
        <translation>Cannot load &quot;My catalogue&quot; into Slave!</translation>
    </message>
    <message>
        <source>Результат пуст!</source>
        <translation>The result is empty!</translation>
    </message>
    <message>
        <source>Копировать из Результата в Master?</source>
        <translation>Copy the result into Master?</translation>
    </message>
    <message>
        <source>Копировать из Результата в Slave?</source>
        <translation>Copy the result into Slave?</translation>
    </message>
    <message>
        <source>Не удалось скопировать в буфер обмена: он занят другой программой.</source>
        <translation>Could not copy to the clipboard: another program is using it.</translation>
    </message>
    <message>
        <source>Сравнивает два музыкальных каталога (.xls, .xlsx, .csv).</source>
        <translation>Compares two music catalogues (.xls, .xlsx, .csv).</translation>
    </message>
    <message>
        <source>каталог, открываемый как Master</source>
        <translation>catalogue to open as Master</translation>
    </message>
    <message>
        <source>каталог, открываемый как Slave</source>
        <translation>catalogue to open as Slave</translation>
    </message>
    <message>
        <source>Проверьте наличие файла и правильность указанного в настройках пути</source>
        <translation>Check that the file exists and that its path in the settings is right</translation>
    </message>
    <message>
        <source>Файл не является каталогом (XLS, XLSX, CSV):</source>
        <translation>The file is not a catalogue (XLS, XLSX, CSV):</translation>
    </message>
    <message>
        <source>Файл справки [%1] не найден!</source>
        <translation>Help file [%1] not found!</translation>
    </message>
    <message>
        <source>Почему?</source>
        <translation>Why?</translation>
    </message>
    <message>
        <source>Это тот же альбом</source>
        <translation>Same album</translation>
    </message>
    <message>
        <source>Это другой альбом</source>
        <translation>Different album</translation>
    </message>
    <message>
        <source>Выберите строку результата.</source>
        <translation>Select a result row.</translation>
    </message>
    <message>
        <source>Объяснение есть только для результата поиска этого сеанса.</source>
        <translation>Only a result found in this session can be explained.</translation>
    </message>
    <message>
        <source>Готовлю объяснение...</source>
        <translation>Preparing the explanation…</translation>
    </message>
    <message>
        <source>Строка Master %1</source>
        <translation>Master row %1</translation>
    </message>
    <message>
        <source>Строка Slave %1</source>
        <translation>Slave row %1</translation>
    </message>
    <message>
        <source>Пара: строка Master %1</source>
        <translation>Partner: Master row %1</translation>
    </message>
    <message>
        <source>Поисковый список: строка %1</source>
        <translation>Search list: line %1</translation>
    </message>
    <message>
        <source>Пары в Master нет.</source>
        <translation>No partner in Master.</translation>
    </message>
    <message>
        <source>Решение сохранено: тот же альбом. Оно действует со следующего поиска.</source>
        <translation>Decision saved: the same album. It applies from the next search.</translation>
    </message>
    <message>
        <source>Решение сохранено: другой альбом. Оно действует со следующего поиска.</source>
        <translation>Decision saved: a different album. It applies from the next search.</translation>
    </message>
    <message>
        <source>РЕШЕНИЯ</source>
        <translation>DECISIONS</translation>
    </message>
    <message>
        <source>Учитывать мои решения</source>
        <translation>Apply my decisions</translation>
    </message>
    <message>
        <source>Ближайшая строка Master для отсутствующих - от, %</source>
        <translation>Show the nearest Master row for missing albums from, %</translation>
    </message>
    <message>
        <source>Мои решения (новое решение о паре заменяет прежнее):</source>
        <translation>My decisions (a new decision on a pair replaces the old one):</translation>
    </message>
    <message>
        <source>тот же</source>
        <translation>same</translation>
    </message>
    <message>
        <source>другой</source>
        <translation>different</translation>
    </message>
    <message>
        <source>Удалить решение</source>
        <translation>Remove decision</translation>
    </message>
</context>
<context>
    <name>ArtistSearchSettingsTab</name>
    <message>
        <source>Допуск совпадения, %</source>
        <translation>Match tolerance, %</translation>
    </message>
    <message>
        <source>&quot;Жадный&quot; режим</source>
        <translation>&quot;Greedy&quot; mode</translation>
    </message>
    <message>
        <source>Учитывать битрейт [Требуется указать номер колонки с битрейтом]</source>
        <translation>Check the bitrate [needs the bitrate column number]</translation>
    </message>
    <message>
        <source>Не добавлять с битрейтом &lt;</source>
        <translation>Skip if the bitrate is &lt;</translation>
    </message>
    <message>
        <source>Заданный битрейт (16 - 1410) Максимальное значение - Audio CD</source>
        <translation>Bitrate limit (16 - 1410); the maximum is Audio CD</translation>
    </message>
    <message>
        <source>Неопределённый битрейт</source>
        <translation>Unknown bitrate</translation>
    </message>
    <message>
        <source>Добавлять</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Не добавлять</source>
        <translation>Skip</translation>
    </message>
</context>
<context>
    <name>CatalogPanel</name>
    <message>
        <source>Показать - скрыть боковую панель</source>
        <translation>Show / hide the side panel</translation>
    </message>
    <message>
        <source>ФАЙЛ &gt;</source>
        <translation>FILE &gt;</translation>
    </message>
    <message>
        <source>Загрузить Master-файл [Ctrl+O]</source>
        <translation>Open the Master file [Ctrl+O]</translation>
    </message>
    <message>
        <source>Загрузить Slave-файл [Ctrl+O]</source>
        <translation>Open the Slave file [Ctrl+O]</translation>
    </message>
    <message>
        <source>Просмотр Master-файла в Excel [Ctrl+E]</source>
        <translation>View the Master file in a spreadsheet [Ctrl+E]</translation>
    </message>
    <message>
        <source>Просмотр Slave-файла в Excel [Ctrl+E]</source>
        <translation>View the Slave file in a spreadsheet [Ctrl+E]</translation>
    </message>
    <message>
        <source>Загрузить в %1 &quot;Свой каталог&quot;</source>
        <translation>Load &quot;My catalogue&quot; into %1</translation>
    </message>
    <message>
        <source>Копировать из результата в %1</source>
        <translation>Copy the result into %1</translation>
    </message>
    <message>
        <source>СТРУКТУРА &gt;</source>
        <translation>LAYOUT &gt;</translation>
    </message>
    <message>
        <source>Номер колонки %1</source>
        <translation>Column number: %1</translation>
    </message>
</context>
<context>
    <name>CollapsibleSplitter</name>
    <message>
        <source>Свернуть - развернуть</source>
        <translation>Collapse / expand</translation>
    </message>
</context>
<context>
    <name>DiffSettingsTab</name>
    <message>
        <source>Допуск совпадения, %</source>
        <translation>Match tolerance, %</translation>
    </message>
    <message>
        <source>&quot;Жадный&quot; режим</source>
        <translation>&quot;Greedy&quot; mode</translation>
    </message>
    <message>
        <source>Не учитывать типы альбомов</source>
        <translation>Ignore album types</translation>
    </message>
    <message>
        <source>Проверять наличие исполнителей из поискового списка</source>
        <translation>Mark artists from the search list</translation>
    </message>
    <message>
        <source>Учитывать битрейт [Требуется указать номер колонки с битрейтом]</source>
        <translation>Check the bitrate [needs the bitrate column number]</translation>
    </message>
    <message>
        <source>Не добавлять с битрейтом &lt;</source>
        <translation>Skip if the bitrate is &lt;</translation>
    </message>
    <message>
        <source>Заданный битрейт (16 - 1410) Максимальное значение - Audio CD</source>
        <translation>Bitrate limit (16 - 1410); the maximum is Audio CD</translation>
    </message>
    <message>
        <source>Неопределённый битрейт</source>
        <translation>Unknown bitrate</translation>
    </message>
    <message>
        <source>Добавлять</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Не добавлять</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>&quot;Улучшение&quot; битрейта</source>
        <translation>Bitrate &quot;upgrade&quot;</translation>
    </message>
    <message>
        <source>Добавлять, если в Master &lt;=</source>
        <translation>Add if Master has &lt;=</translation>
    </message>
    <message>
        <source>&quot;Граничное&quot; улучшение битрейта</source>
        <translation>Bitrate &quot;upgrade&quot; across a limit</translation>
    </message>
    <message>
        <source>, а в Slave &gt;=</source>
        <translation>and Slave has &gt;=</translation>
    </message>
    <message>
        <source>Добавлять, если в Slave битрейт выше, чем в Master на...</source>
        <translation>Add if the Slave bitrate is higher than the Master one by...</translation>
    </message>
    <message>
        <source>&quot;Пороговое&quot; улучшение битрейта</source>
        <translation>Bitrate &quot;upgrade&quot; by a margin</translation>
    </message>
    <message>
        <source>Заданное улучшение битрейта (10 - 1000)</source>
        <translation>Required bitrate gain (10 - 1000)</translation>
    </message>
</context>
<context>
    <name>DupSettingsTab</name>
    <message>
        <source>Допуск совпадения, %</source>
        <translation>Match tolerance, %</translation>
    </message>
    <message>
        <source>Не учитывать типы альбомов</source>
        <translation>Ignore album types</translation>
    </message>
    <message>
        <source>&quot;Жадный&quot; режим</source>
        <translation>&quot;Greedy&quot; mode</translation>
    </message>
</context>
<context>
    <name>FindPanel</name>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>След.</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Найти следующее</source>
        <translation>Find next</translation>
    </message>
    <message>
        <source>Пред.</source>
        <translation>Prev.</translation>
    </message>
    <message>
        <source>Найти предыдущее</source>
        <translation>Find previous</translation>
    </message>
    <message>
        <source>Подсветка</source>
        <translation>Highlight</translation>
    </message>
    <message>
        <source>Учёт регистра</source>
        <translation>Match case</translation>
    </message>
</context>
<context>
    <name>GridCommands</name>
    <message>
        <source>Копировать выделенное в буфер [Ctrl+C]</source>
        <translation>Copy the selection to the clipboard [Ctrl+C]</translation>
    </message>
    <message>
        <source>Удалить выделенные строки [Del]</source>
        <translation>Delete the selected rows [Del]</translation>
    </message>
    <message>
        <source>Удалить выделенные колонки [Ctrl+Del]</source>
        <translation>Delete the selected columns [Ctrl+Del]</translation>
    </message>
    <message>
        <source>Копировать выделенное в Test [Значение_1]</source>
        <translation>Copy the selection to Test [Value_1]</translation>
    </message>
    <message>
        <source>Копировать выделенное в Test [Значение_2]</source>
        <translation>Copy the selection to Test [Value_2]</translation>
    </message>
</context>
<context>
    <name>GridPane</name>
    <message>
        <source>Подсветка найденного</source>
        <translation>Highlight matches</translation>
    </message>
    <message>
        <source>Удалить выбранные строки [Del]</source>
        <translation>Delete the selected rows [Del]</translation>
    </message>
    <message>
        <source>Удалить выбранные колонки [Ctrl+Del]</source>
        <translation>Delete the selected columns [Ctrl+Del]</translation>
    </message>
    <message>
        <source>В начало таблицы [Home]</source>
        <translation>To the top of the table [Home]</translation>
    </message>
    <message>
        <source>В конец таблицы [End]</source>
        <translation>To the end of the table [End]</translation>
    </message>
    <message>
        <source>Расширить / сузить колонки [Ctrl+R]</source>
        <translation>Widen / narrow the columns [Ctrl+R]</translation>
    </message>
    <message>
        <source>Панель поиска [Ctrl+F]</source>
        <translation>Find bar [Ctrl+F]</translation>
    </message>
    <message>
        <source>Даблклик - открыть файл в Проводнике</source>
        <translation>Double-click: show the file in the file manager</translation>
    </message>
</context>
<context>
    <name>MiscSettingsTab</name>
    <message>
        <source>Панель поиска: автопоиск при наборе</source>
        <translation>Find bar: search as you type</translation>
    </message>
    <message>
        <source>Классический вид заголовков таблиц</source>
        <translation>Classic table headers</translation>
    </message>
    <message>
        <source>Вкл. хинты для ячеек (откл. комментарии)</source>
        <translation>Cell tooltips on (comments off)</translation>
    </message>
    <message>
        <source>Отключить показ хинтов для контролов</source>
        <translation>Turn off tooltips for controls</translation>
    </message>
    <message>
        <source>Открыть файл результата по-окончании сохранения</source>
        <translation>Open the result file once it is saved</translation>
    </message>
    <message>
        <source>Открыть файл после сохранения</source>
        <translation>Open the file after saving</translation>
    </message>
    <message>
        <source>Запрос на сохранение результата при выходе и новом поиске</source>
        <translation>Ask to save the result before quitting or a new search</translation>
    </message>
    <message>
        <source>Запрос на сохранение результата</source>
        <translation>Ask to save the result</translation>
    </message>
    <message>
        <source>Автоопределение номеров колонок Artist, Album и Bitrate</source>
        <translation>Detect the Artist, Album and Bitrate column numbers</translation>
    </message>
    <message>
        <source>Автоустановка номеров колонок</source>
        <translation>Set column numbers automatically</translation>
    </message>
    <message>
        <source>&quot;Свой каталог&quot;</source>
        <translation>&quot;My catalogue&quot;</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Выбор пути к &quot;Своему каталогу&quot;</source>
        <translation>Choose the path to &quot;My catalogue&quot;</translation>
    </message>
    <message>
        <source>Уточнения сравнения</source>
        <translation>Matching refinements</translation>
    </message>
    <message>
        <source>Названия, различающиеся номером (2 и 3, II и III, Vol. 4 и Vol. 5), — разные альбомы; «Part Two» = «Part 2»</source>
        <translation>Titles that differ by a number (2 and 3, II and III, Vol. 4 and Vol. 5) are different albums; &quot;Part Two&quot; = &quot;Part 2&quot;</translation>
    </message>
    <message>
        <source>Номера решают</source>
        <translation>Numbers decide</translation>
    </message>
    <message>
        <source>Вхождение и начало строки засчитываются, только если совпадают целые слова («Dune» не найдётся в «Dunes»)</source>
        <translation>Contains and starts-with count only for whole words (&quot;Dune&quot; is not found in &quot;Dunes&quot;)</translation>
    </message>
    <message>
        <source>Вхождение по границам слов</source>
        <translation>Contains on word boundaries</translation>
    </message>
    <message>
        <source>Артикли и соединительные слова (the, and, feat, va) заменяются только как отдельные слова</source>
        <translation>Articles and joining words (the, and, feat, va) are replaced only as separate words</translation>
    </message>
    <message>
        <source>Замены только целых слов</source>
        <translation>Replace whole words only</translation>
    </message>
    <message>
        <source>«&amp;amp;», «&amp;#246;» и подобные читаются как символы, которые они обозначают</source>
        <translation>&quot;&amp;amp;&quot;, &quot;&amp;#246;&quot; and the like are read as the characters they stand for</translation>
    </message>
    <message>
        <source>Расшифровка HTML-мнемоник</source>
        <translation>Decode HTML entities</translation>
    </message>
    <message>
        <source>«Кино [Kino]», «DDT (ДДТ)»: исполнитель сравнивается без части в скобках в конце</source>
        <translation>&quot;Кино [Kino]&quot;, &quot;DDT (ДДТ)&quot;: the artist is compared without the bracketed part at the end</translation>
    </message>
    <message>
        <source>Псевдоним в скобках</source>
        <translation>Alias in brackets</translation>
    </message>
    <message>
        <source>«A &amp; B», «B / A», «A feat. B» — имена сравниваются в одном порядке</source>
        <translation>&quot;A &amp; B&quot;, &quot;B / A&quot;, &quot;A feat. B&quot;: the names are compared in one order</translation>
    </message>
    <message>
        <source>Соавторы в любом порядке</source>
        <translation>Co-artists in any order</translation>
    </message>
    <message>
        <source>Язык интерфейса:</source>
        <translation>Interface language:</translation>
    </message>
    <message>
        <source>Системный: как у рабочего стола (русский для ru_*, иначе английский)</source>
        <translation>System: as the desktop (Russian for ru_*, otherwise English)</translation>
    </message>
    <message>
        <source>системный</source>
        <translation>system</translation>
    </message>
    <message>
        <source>русский</source>
        <translation>русский</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Язык сменится при следующем запуске программы.</source>
        <translation>The language changes the next time the program starts.</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>Не удалось открыть %1: не найдена программа, которая открывает файлы и ссылки (xdg-open из пакета xdg-utils).</source>
        <translation>Could not open %1: no program was found that opens files and links (xdg-open from the xdg-utils package).</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Программа для сравнения музыкальных каталогов</source>
        <translation>Compares music catalogues</translation>
    </message>
    <message>
        <source>© 2005–2007 Kelvatra. Все права защищены.</source>
        <translation>© 2005–2007 Kelvatra. All rights reserved.</translation>
    </message>
    <message>
        <source>Номер ICQ скопирован в буфер обмена...</source>
        <translation>ICQ number copied to the clipboard...</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source> ДЕЙСТВИЕ &gt;</source>
        <translation> ACTION &gt;</translation>
    </message>
    <message>
        <source>Выбор действия</source>
        <translation>Choose the action</translation>
    </message>
    <message>
        <source>Поиск в Slave - файле отсутствующего в Master - файле</source>
        <translation>Slave albums missing in Master</translation>
    </message>
    <message>
        <source>Поиск в Slave - файле имеющегося в Master - файле</source>
        <translation>Slave albums already in Master</translation>
    </message>
    <message>
        <source>Поиск дубликатов в Master - файле</source>
        <translation>Duplicates in Master</translation>
    </message>
    <message>
        <source>Поиск в Slave - файле исполнителей из поискового списка</source>
        <translation>Search-list artists in Slave</translation>
    </message>
    <message>
        <source>Запуск поиска [F5]</source>
        <translation>Start the search [F5]</translation>
    </message>
    <message>
        <source>Сохранить результат [Ctrl+S]</source>
        <translation>Save the result [Ctrl+S]</translation>
    </message>
    <message>
        <source>Помощь [F1]</source>
        <translation>Help [F1]</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Закрыть программу [ESC]</source>
        <translation>Quit [Esc]</translation>
    </message>
    <message>
        <source>СРАВНИВАЕМЫЕ КАТАЛОГИ</source>
        <translation>CATALOGUES</translation>
    </message>
    <message>
        <source>НАСТРОЙКИ</source>
        <translation>SETTINGS</translation>
    </message>
    <message>
        <source>РЕЗУЛЬТАТ СРАВНЕНИЯ</source>
        <translation>RESULT</translation>
    </message>
    <message>
        <source>Калькулятор [Win+C]</source>
        <translation>Calculator [Win+C]</translation>
    </message>
    <message>
        <source>Сумма &gt;</source>
        <translation>Sum &gt;</translation>
    </message>
    <message>
        <source>Перевод суммы</source>
        <translation>Sum units</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>Mb -&gt; Gb</source>
        <translation>Mb -&gt; Gb</translation>
    </message>
    <message>
        <source>Mb -&gt; b</source>
        <translation>Mb -&gt; b</translation>
    </message>
    <message>
        <source>b -&gt; Mb</source>
        <translation>b -&gt; Mb</translation>
    </message>
    <message>
        <source>b - &gt; Gb</source>
        <translation>b - &gt; Gb</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Сумма выделенных ячеек</source>
        <translation>Sum of the selected cells</translation>
    </message>
    <message>
        <source>Показать - скрыть боковую панель</source>
        <translation>Show / hide the side panel</translation>
    </message>
    <message>
        <source>Результат сравнения</source>
        <translation>Comparison result</translation>
    </message>
    <message>
        <source>Сверка Slave с Master</source>
        <translation>Reconcile Slave with Master</translation>
    </message>
</context>
<context>
    <name>TSettingsPage</name>
    <message>
        <source>Игнор-список</source>
        <translation>Ignore list</translation>
    </message>
    <message>
        <source>Ввод значения для добавления в список</source>
        <translation>Type an entry to add to the list</translation>
    </message>
    <message>
        <source>Список игнорируемых значений</source>
        <translation>Entries to ignore</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Добавить значение</source>
        <translation>Add the entry</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Удалить значение</source>
        <translation>Delete the entry</translation>
    </message>
    <message>
        <source>Внимание!
Добавлять только
типы альбомов!</source>
        <translation>Note:
add album types
only!</translation>
    </message>
    <message>
        <source>Поисковый список [0]</source>
        <translation>Search list [0]</translation>
    </message>
    <message>
        <source>Список исполнителей для поиска</source>
        <translation>Artists to search for</translation>
    </message>
    <message>
        <source>Из файла...</source>
        <translation>From file...</translation>
    </message>
    <message>
        <source>Добавить исполнителей из файла</source>
        <translation>Add artists from a file</translation>
    </message>
    <message>
        <source>Внимание!
Добавлять только
названия исполнителей!</source>
        <translation>Note:
add artist names
only!</translation>
    </message>
    <message>
        <source>РАЗЛИЧИЯ</source>
        <translation>DIFFERENCES</translation>
    </message>
    <message>
        <source> ДУБЛИКАТЫ</source>
        <translation> DUPLICATES</translation>
    </message>
    <message>
        <source>ПОИСК ИСПОЛНИТЕЛЕЙ</source>
        <translation>ARTIST SEARCH</translation>
    </message>
    <message>
        <source>РАЗНОЕ</source>
        <translation>OTHER</translation>
    </message>
    <message>
        <source>ТЕСТ</source>
        <translation>TEST</translation>
    </message>
</context>
<context>
    <name>TStatusForm</name>
    <message>
        <source>Выполнение...</source>
        <translation>Working...</translation>
    </message>
    <message>
        <source>Операция: </source>
        <translation>Operation: </translation>
    </message>
    <message>
        <source>Master: </source>
        <translation>Master: </translation>
    </message>
    <message>
        <source>Slave: </source>
        <translation>Slave: </translation>
    </message>
    <message>
        <source>Выполнено: 0 %</source>
        <translation>Done: 0%</translation>
    </message>
    <message>
        <source>Найдено: 0 </source>
        <translation>Found: 0</translation>
    </message>
    <message>
        <source>Выполнено</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>СТОП</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>Остановить!</source>
        <translation>Stop the search!</translation>
    </message>
</context>
<context>
    <name>TestPage</name>
    <message>
        <source>Совпадение [1], % - </source>
        <translation>Match [1], % - </translation>
    </message>
    <message>
        <source>Совпадение [2], % - </source>
        <translation>Match [2], % - </translation>
    </message>
    <message>
        <source>Вхождение [3], % - </source>
        <translation>Contains [3], % - </translation>
    </message>
    <message>
        <source>не найдено</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>Найдено!</source>
        <translation>Found!</translation>
    </message>
    <message>
        <source>С уточнениями: не совпадают (%1)</source>
        <translation>With refinements: no match (%1)</translation>
    </message>
</context>
<context>
    <name>TestSettingsTab</name>
    <message>
        <source>Значение_1</source>
        <translation>Value_1</translation>
    </message>
    <message>
        <source>Code: </source>
        <translation>Code: </translation>
    </message>
    <message>
        <source>Значение_2</source>
        <translation>Value_2</translation>
    </message>
    <message>
        <source>Не учитывать типы альбомов</source>
        <translation>Ignore album types</translation>
    </message>
    <message>
        <source>Не учитывать типы альбомов из игнор-списка</source>
        <translation>Ignore the album types of the ignore list</translation>
    </message>
    <message>
        <source>Тест!</source>
        <translation>Test!</translation>
    </message>
    <message>
        <source>Совпадение [1], % - 0 </source>
        <translation>Match [1], % - 0</translation>
    </message>
    <message>
        <source>Совпадение [2], % - 0</source>
        <translation>Match [2], % - 0</translation>
    </message>
    <message>
        <source>Вхождение [3] - не найдено</source>
        <translation>Contains [3] - not found</translation>
    </message>
</context>
</TS>
