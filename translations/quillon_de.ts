<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ChartAxesDialog</name>
    <message>
        <source>Chart Axes</source>
        <translation>Diagrammachsen</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source> value</source>
        <translation> Wert</translation>
    </message>
    <message>
        <source>Logarithmic</source>
        <translation>Logarithmisch</translation>
    </message>
    <message>
        <source>Logarithmic X axis</source>
        <translation>Logarithmische X-Achse</translation>
    </message>
    <message>
        <source>Logarithmic Y axis</source>
        <translation>Logarithmische Y-Achse</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Record %1 more point%2 first: two on the X axis (X1, then X2), then two on the Y axis (Y1, then Y2), for example at labelled tick marks.</source>
        <translation>Erfassen Sie zuerst noch %1 Punkt%2: zwei auf der X-Achse (X1, dann X2), dann zwei auf der Y-Achse (Y1, dann Y2), zum Beispiel an beschrifteten Teilstrichen.</translation>
    </message>
    <message>
        <source>s</source>
        <translation>e</translation>
    </message>
    <message>
        <source>The last four points recorded are X1 and X2 on the X axis, then Y1 and Y2 on the Y axis. Type the value of each.</source>
        <translation>Die zuletzt erfassten vier Punkte sind X1 und X2 auf der X-Achse, dann Y1 und Y2 auf der Y-Achse. Geben Sie zu jedem Punkt seinen Wert ein.</translation>
    </message>
    <message>
        <source>Type a number as the value of %1.</source>
        <translation>Geben Sie als Wert von %1 eine Zahl ein.</translation>
    </message>
    <message>
        <source>Pick</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Pick %1</source>
        <translation>%1 wählen</translation>
    </message>
    <message>
        <source>Click the picture where %1 lies</source>
        <translation>Klicken Sie ins Bild, wo %1 liegt</translation>
    </message>
    <message>
        <source>Click the picture where %1 lies. The click records no point.</source>
        <translation>Klicken Sie ins Bild, wo %1 liegt. Der Klick erfasst keinen Punkt.</translation>
    </message>
    <message>
        <source>The references were picked on the picture. Type the value of each.</source>
        <translation>Die Bezugspunkte wurden im Bild gewählt. Geben Sie zu jedem den Wert ein.</translation>
    </message>
    <message>
        <source>The references not picked are the last points recorded, in the order X1, X2, Y1, Y2. Type the value of each.</source>
        <translation>Die nicht gewählten Bezugspunkte sind die zuletzt erfassten Punkte, in der Reihenfolge X1, X2, Y1, Y2. Geben Sie zu jedem den Wert ein.</translation>
    </message>
    <message>
        <source>&amp;Find Axes</source>
        <translation>Achsen &amp;finden</translation>
    </message>
    <message>
        <source>Find the axes, their ticks and the numbers at them on the picture</source>
        <translation>Die Achsen, ihre Teilstriche und die Zahlen daran im Bild finden</translation>
    </message>
    <message>
        <source>logarithmic</source>
        <translation>logarithmisch</translation>
    </message>
    <message>
        <source>linear</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>%1 axis %2, %3 of %4 labelled ticks read.</source>
        <translation>%1-Achse %2, %3 von %4 beschrifteten Teilstrichen gelesen.</translation>
    </message>
    <message>
        <source>%1 axis not found.</source>
        <translation>%1-Achse nicht gefunden.</translation>
    </message>
    <message>
        <source>%1 axis found, but no numbers at its %2 ticks.</source>
        <translation>%1-Achse gefunden, aber keine Zahlen an ihren %2 Teilstrichen.</translation>
    </message>
    <message>
        <source>%1 axis found, but too few of its numbers agree.</source>
        <translation>%1-Achse gefunden, aber zu wenige ihrer Zahlen passen zusammen.</translation>
    </message>
    <message>
        <source>Find Axes was stopped.</source>
        <translation>Die Achsensuche wurde angehalten.</translation>
    </message>
    <message>
        <source>There is no picture to find axes on.</source>
        <translation>Es gibt kein Bild, in dem Achsen zu finden wären.</translation>
    </message>
    <message>
        <source>Stop &amp;Finding</source>
        <translation>Suche an&amp;halten</translation>
    </message>
    <message>
        <source>Finding the axes...</source>
        <translation>Die Achsen werden gesucht …</translation>
    </message>
    <message>
        <source>Finding the axes... %1 %</source>
        <translation>Die Achsen werden gesucht … %1 %</translation>
    </message>
    <message>
        <source>Found no axes; the fields are left for you.</source>
        <translation>Keine Achsen gefunden; die Felder bleiben Ihnen überlassen.</translation>
    </message>
    <message>
        <source>Could not read: %1.</source>
        <translation>Nicht lesbar: %1.</translation>
    </message>
    <message>
        <source>%1 charts on the picture; took the one nearest the pointer&apos;s last place.</source>
        <translation>%1 Diagramme im Bild; genommen wurde das der letzten Zeigerposition nächste.</translation>
    </message>
    <message>
        <source>Numbers from the page&apos;s text.</source>
        <translation>Zahlen aus dem Text der Seite.</translation>
    </message>
    <message>
        <source>Numbers read by OCR.</source>
        <translation>Zahlen per Texterkennung (OCR) gelesen.</translation>
    </message>
    <message>
        <source>Confidence %1 %. Check the references, then click OK.</source>
        <translation>Sicherheit %1 %. Prüfen Sie die Bezugspunkte und klicken Sie dann auf OK.</translation>
    </message>
    <message>
        <source>Fill in the axis not found, then click OK.</source>
        <translation>Ergänzen Sie die nicht gefundene Achse und klicken Sie dann auf OK.</translation>
    </message>
    <message>
        <source>%1 x value</source>
        <translation>%1 x-Wert</translation>
    </message>
    <message>
        <source>%1 y value</source>
        <translation>%1 y-Wert</translation>
    </message>
    <message>
        <source>&amp;Kind:</source>
        <translation>&amp;Art:</translation>
    </message>
    <message>
        <source>Points on the axes</source>
        <translation>Punkte auf den Achsen</translation>
    </message>
    <message>
        <source>Four corners (perspective)</source>
        <translation>Vier Ecken (perspektivisch)</translation>
    </message>
    <message>
        <source>Polar</source>
        <translation>Polar</translation>
    </message>
    <message>
        <source>Kind of calibration</source>
        <translation>Art der Kalibrierung</translation>
    </message>
    <message>
        <source>&amp;Points on each axis:</source>
        <translation>&amp;Punkte je Achse:</translation>
    </message>
    <message>
        <source>Points on each axis</source>
        <translation>Punkte je Achse</translation>
    </message>
    <message>
        <source>Residual</source>
        <translation>Abweichung</translation>
    </message>
    <message>
        <source>x value</source>
        <translation>x-Wert</translation>
    </message>
    <message>
        <source>y value</source>
        <translation>y-Wert</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Mittelpunkt</translation>
    </message>
    <message>
        <source>Centre (radius)</source>
        <translation>Mittelpunkt (Radius)</translation>
    </message>
    <message>
        <source>Zero ray</source>
        <translation>Nullstrahl</translation>
    </message>
    <message>
        <source>Zero ray (radius)</source>
        <translation>Nullstrahl (Radius)</translation>
    </message>
    <message>
        <source>Angle point</source>
        <translation>Winkelpunkt</translation>
    </message>
    <message>
        <source>Angle point (angle)</source>
        <translation>Winkelpunkt (Winkel)</translation>
    </message>
    <message>
        <source>Degrees</source>
        <translation>Grad</translation>
    </message>
    <message>
        <source>Radians</source>
        <translation>Bogenmaß</translation>
    </message>
    <message>
        <source>Angle unit</source>
        <translation>Winkeleinheit</translation>
    </message>
    <message>
        <source>Counter-clockwise</source>
        <translation>Gegen den Uhrzeigersinn</translation>
    </message>
    <message>
        <source>Clockwise</source>
        <translation>Im Uhrzeigersinn</translation>
    </message>
    <message>
        <source>Direction of the angles</source>
        <translation>Richtung der Winkel</translation>
    </message>
    <message>
        <source>Logarithmic radius</source>
        <translation>Logarithmischer Radius</translation>
    </message>
    <message>
        <source>Record %1 more point%2 first: four points anywhere on the chart (P1 to P4), for example the corners of the plot, no three of them on a line.</source>
        <translation>Erfassen Sie zuerst noch %1 Punkt%2: vier beliebige Punkte im Diagramm (P1 bis P4), zum Beispiel die Ecken der Diagrammfläche, keine drei davon auf einer Linie.</translation>
    </message>
    <message>
        <source>Record %1 more point%2 first: the centre, a point on the ray where the angle is zero, then a point at a known angle.</source>
        <translation>Erfassen Sie zuerst noch %1 Punkt%2: den Mittelpunkt, einen Punkt auf dem Strahl mit dem Winkel null, dann einen Punkt bei einem bekannten Winkel.</translation>
    </message>
    <message>
        <source>Record %1 more point%2 first: %3 on the X axis (X1 to X%3), then %4 on the Y axis (Y1 to Y%4), for example at labelled tick marks.</source>
        <translation>Erfassen Sie zuerst noch %1 Punkt%2: %3 auf der X-Achse (X1 bis X%3), dann %4 auf der Y-Achse (Y1 bis Y%4), zum Beispiel an beschrifteten Teilstrichen.</translation>
    </message>
    <message>
        <source>The references were picked on the picture. Type the x and y value of each.</source>
        <translation>Die Bezugspunkte wurden im Bild gewählt. Geben Sie zu jedem den x- und den y-Wert ein.</translation>
    </message>
    <message>
        <source>The last four points recorded are P1 to P4. Type the x and y value of each.</source>
        <translation>Die zuletzt erfassten vier Punkte sind P1 bis P4. Geben Sie zu jedem den x- und den y-Wert ein.</translation>
    </message>
    <message>
        <source>The references not picked are the last points recorded, in the order P1 to P4. Type the x and y value of each.</source>
        <translation>Die nicht gewählten Bezugspunkte sind die zuletzt erfassten Punkte, in der Reihenfolge P1 bis P4. Geben Sie zu jedem den x- und den y-Wert ein.</translation>
    </message>
    <message>
        <source>The last three points recorded are the centre, a point on the zero-angle ray and a point at a known angle. Type the radius at the first two and the angle at the third.</source>
        <translation>Die zuletzt erfassten drei Punkte sind der Mittelpunkt, ein Punkt auf dem Nullstrahl und ein Punkt bei einem bekannten Winkel. Geben Sie bei den ersten beiden den Radius und beim dritten den Winkel ein.</translation>
    </message>
    <message>
        <source>The references not picked are the last points recorded, in the order centre, zero ray, angle point. Type the radius at the first two and the angle at the third.</source>
        <translation>Die nicht gewählten Bezugspunkte sind die zuletzt erfassten Punkte, in der Reihenfolge Mittelpunkt, Nullstrahl, Winkelpunkt. Geben Sie bei den ersten beiden den Radius und beim dritten den Winkel ein.</translation>
    </message>
    <message>
        <source>The last %1 points recorded are X1 to X%2 on the X axis, then Y1 to Y%3 on the Y axis. Type the value of each.</source>
        <translation>Die zuletzt erfassten %1 Punkte sind X1 bis X%2 auf der X-Achse, dann Y1 bis Y%3 auf der Y-Achse. Geben Sie zu jedem Punkt seinen Wert ein.</translation>
    </message>
    <message>
        <source>The references not picked are the last points recorded, in the order X1 to X%1, then Y1 to Y%2. Type the value of each.</source>
        <translation>Die nicht gewählten Bezugspunkte sind die zuletzt erfassten Punkte, in der Reihenfolge X1 bis X%1, dann Y1 bis Y%2. Geben Sie zu jedem den Wert ein.</translation>
    </message>
    <message>
        <source>Type a number as the value of %1, or a date or time such as 2024-03-01 or 14:30.</source>
        <translation>Geben Sie als Wert von %1 eine Zahl ein oder ein Datum oder eine Uhrzeit wie 2024-03-01 oder 14:30.</translation>
    </message>
    <message>
        <source>Type every value of the %1 axis as a date or time, or every one as a number.</source>
        <translation>Geben Sie jeden Wert der %1-Achse als Datum oder Uhrzeit ein oder jeden als Zahl.</translation>
    </message>
    <message>
        <source>The values of the %1 axis mix dates with times of day.</source>
        <translation>Die Werte der %1-Achse mischen Daten mit Uhrzeiten.</translation>
    </message>
    <message>
        <source>%1 x</source>
        <translation>%1 x</translation>
    </message>
    <message>
        <source>%1 y</source>
        <translation>%1 y</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>More than a pixel off: check the value and the click</source>
        <translation>Mehr als ein Pixel daneben: Prüfen Sie den Wert und den Klick</translation>
    </message>
    <message>
        <source>Another picture was opened while Find Axes ran; nothing was filled.</source>
        <translation>Während der Achsensuche wurde ein anderes Bild geöffnet; nichts wurde eingetragen.</translation>
    </message>
    <message>
        <source>Numbers from the page&apos;s text, tick marks from its drawing.</source>
        <translation>Zahlen aus dem Text der Seite, Teilstriche aus ihrer Zeichnung.</translation>
    </message>
    <message>
        <source>of dates</source>
        <translation>mit Datumsangaben</translation>
    </message>
    <message>
        <source>of times of day</source>
        <translation>mit Uhrzeiten</translation>
    </message>
</context>
<context>
    <name>ClipboardPicture</name>
    <message>
        <source>The drawing on the clipboard could not be read.</source>
        <translation>Die Zeichnung in der Zwischenablage konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>There is not enough memory to paste this picture.</source>
        <translation>Zum Einfügen dieses Bildes reicht der Speicher nicht aus.</translation>
    </message>
    <message>
        <source>Invalid clipboard format</source>
        <translation>Ungültiges Format in der Zwischenablage</translation>
    </message>
    <message>
        <source>The program offering the picture did not send it.</source>
        <translation>Das Programm, das das Bild anbietet, hat es nicht gesendet.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>%1 takes a project and, optionally, the file to write</source>
        <translation>%1 erwartet ein Projekt und, wahlweise, die zu schreibende Datei</translation>
    </message>
    <message>
        <source>Usage: qln [FILE...]
       qln --help | --version
       qln --export-values PROJECT [OUT]
       qln --export-points PROJECT [OUT]

Quillon, a point digitizer: click points on a picture and record their pixel
coordinates. FILE (of several, the first) opens at start as File, Open would.

  -h, --help       show this help and exit
  -v, --version    show the version and exit
  --export-values  write the project&apos;s chart values as CSV to OUT (or standard
                   output) and exit
  --export-points  write the project&apos;s pixel coordinates as space-delimited
                   text to OUT (or standard output) and exit
</source>
        <translation>Aufruf: qln [DATEI...]
       qln --help | --version
       qln --export-values PROJEKT [AUSGABE]
       qln --export-points PROJEKT [AUSGABE]

Quillon, ein Punktdigitalisierer: Punkte in einem Bild anklicken und ihre
Pixelkoordinaten erfassen. DATEI (von mehreren die erste) wird beim Start
geöffnet wie mit Datei, Öffnen.

  -h, --help       diese Hilfe zeigen und beenden
  -v, --version    die Version zeigen und beenden
  --export-values  die Diagrammwerte des Projekts als CSV nach AUSGABE (oder
                   in die Standardausgabe) schreiben und beenden
  --export-points  die Pixelkoordinaten des Projekts als durch Leerzeichen
                   getrennten Text nach AUSGABE (oder in die Standardausgabe)
                   schreiben und beenden
</translation>
    </message>
    <message>
        <source>standard output refused the data</source>
        <translation>die Standardausgabe hat die Daten nicht angenommen</translation>
    </message>
</context>
<context>
    <name>ExtractPanel</name>
    <message>
        <source>Extract</source>
        <translation>Erkennen</translation>
    </message>
    <message>
        <source>Trace &amp;Line</source>
        <translation>&amp;Linie verfolgen</translation>
    </message>
    <message>
        <source>Trace Line|Click on a curve: its points are proposed along the whole line</source>
        <translation>Linie verfolgen|Klicken Sie auf eine Kurve: ihre Punkte werden entlang der ganzen Linie vorgeschlagen</translation>
    </message>
    <message>
        <source>Find &amp;Markers</source>
        <translation>&amp;Markierungen finden</translation>
    </message>
    <message>
        <source>Find Markers|Click on a marker: every marker of its shape is proposed</source>
        <translation>Markierungen finden|Klicken Sie auf eine Markierung: jede Markierung ihrer Form wird vorgeschlagen</translation>
    </message>
    <message>
        <source>&amp;Bars</source>
        <translation>&amp;Balken</translation>
    </message>
    <message>
        <source>Bars|Click on a bar: the end of every bar of its colour is proposed</source>
        <translation>Balken|Klicken Sie auf einen Balken: das Ende jedes Balkens seiner Farbe wird vorgeschlagen</translation>
    </message>
    <message>
        <source>E&amp;xtract</source>
        <translation>E&amp;rkennen</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>Farbe:</translation>
    </message>
    <message>
        <source>The largest colour difference (CIE ΔE) that still counts as the picked colour</source>
        <translation>Der größte Farbabstand (CIE ΔE), der noch als die gewählte Farbe gilt</translation>
    </message>
    <message>
        <source>&amp;Tolerance:</source>
        <translation>&amp;Toleranz:</translation>
    </message>
    <message>
        <source>Plot Area</source>
        <translation>Diagrammfläche</translation>
    </message>
    <message>
        <source>Whole Picture</source>
        <translation>Ganzes Bild</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>Zeichnen</translation>
    </message>
    <message>
        <source>Plot Area: inside the chart axes when they are applied. Draw: click two corners on the picture</source>
        <translation>Diagrammfläche: innerhalb der Diagrammachsen, wenn sie gesetzt sind. Zeichnen: zwei Ecken im Bild anklicken</translation>
    </message>
    <message>
        <source>&amp;Region:</source>
        <translation>&amp;Bereich:</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>&amp;Spacing:</source>
        <translation>&amp;Abstand:</translation>
    </message>
    <message>
        <source>With chart axes applied: a point at every multiple of this X value instead (0: by spacing)</source>
        <translation>Mit gesetzten Diagrammachsen: stattdessen ein Punkt bei jedem Vielfachen dieses X-Werts (0: nach Abstand)</translation>
    </message>
    <message>
        <source>&amp;X step:</source>
        <translation>&amp;X-Schritt:</translation>
    </message>
    <message>
        <source>Bridge &amp;gaps up to:</source>
        <translation>&amp;Lücken überbrücken bis:</translation>
    </message>
    <message>
        <source>as clicked</source>
        <translation>wie angeklickt</translation>
    </message>
    <message>
        <source>Marker size &amp;from:</source>
        <translation>Markierungsgröße &amp;von:</translation>
    </message>
    <message>
        <source>Marker size t&amp;o:</source>
        <translation>Markierungsgröße b&amp;is:</translation>
    </message>
    <message>
        <source>a third of the size</source>
        <translation>ein Drittel der Größe</translation>
    </message>
    <message>
        <source>Least gap between &amp;markers:</source>
        <translation>Kleinster Abstand zwischen &amp;Markierungen:</translation>
    </message>
    <message>
        <source>Matched pixels:</source>
        <translation>Passende Pixel:</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Accept Points</source>
        <translation>Punkte &amp;übernehmen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Click two opposite corners of the region on the picture.</source>
        <translation>Klicken Sie im Bild auf zwei gegenüberliegende Ecken des Bereichs.</translation>
    </message>
    <message>
        <source>Click on the curve to trace.</source>
        <translation>Klicken Sie auf die Kurve, die verfolgt werden soll.</translation>
    </message>
    <message>
        <source>Click on one of the markers.</source>
        <translation>Klicken Sie auf eine der Markierungen.</translation>
    </message>
    <message>
        <source>Click on one of the bars.</source>
        <translation>Klicken Sie auf einen der Balken.</translation>
    </message>
    <message>
        <source>Now choose Trace Line, Find Markers or Bars and click.</source>
        <translation>Wählen Sie jetzt Linie verfolgen, Markierungen finden oder Balken und klicken Sie.</translation>
    </message>
    <message>
        <source>Proposed points: %1</source>
        <translation>Vorgeschlagene Punkte: %1</translation>
    </message>
    <message>
        <source>Working...</source>
        <translation>In Arbeit...</translation>
    </message>
    <message>
        <source>Recorded points: %1. Undo takes them all back at once.</source>
        <translation>Aufgezeichnete Punkte: %1. Rückgängig nimmt sie alle auf einmal zurück.</translation>
    </message>
    <message>
        <source>Nothing found.</source>
        <translation>Nichts gefunden.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>The region is empty.</source>
        <translation>Der Bereich ist leer.</translation>
    </message>
    <message>
        <source>The click is outside the region.</source>
        <translation>Der Klick liegt außerhalb des Bereichs.</translation>
    </message>
    <message>
        <source>No pixels of this colour in the region.</source>
        <translation>Keine Pixel dieser Farbe im Bereich.</translation>
    </message>
    <message>
        <source>Nearly every pixel of the region has this colour: lower the tolerance or pick another colour.</source>
        <translation>Fast jedes Pixel des Bereichs hat diese Farbe: verringern Sie die Toleranz oder wählen Sie eine andere Farbe.</translation>
    </message>
    <message>
        <source>No pixel of this colour near the click.</source>
        <translation>Kein Pixel dieser Farbe nahe dem Klick.</translation>
    </message>
    <message>
        <source>The matched pixels form no line.</source>
        <translation>Die passenden Pixel bilden keine Linie.</translation>
    </message>
    <message>
        <source>The matched pixels at the click form no marker.</source>
        <translation>Die passenden Pixel am Klick bilden keine Markierung.</translation>
    </message>
    <message>
        <source>The matched pixels form no bars.</source>
        <translation>Die passenden Pixel bilden keine Balken.</translation>
    </message>
    <message>
        <source>Not enough memory to search this region: draw a smaller one.</source>
        <translation>Nicht genug Speicher, um diesen Bereich zu durchsuchen: zeichnen Sie einen kleineren.</translation>
    </message>
    <message>
        <source>Every &amp;vertex of the drawing</source>
        <translation>Jeder &amp;Eckpunkt der Zeichnung</translation>
    </message>
    <message>
        <source>On a PDF page whose chart is a drawing: the line&apos;s own vertices; off: points at the spacing</source>
        <translation>Auf einer PDF-Seite, deren Diagramm eine Zeichnung ist: die Eckpunkte der Linie selbst; aus: Punkte im Abstand</translation>
    </message>
    <message>
        <source>This page holds no vector paths (a scanned figure): its picture was searched.</source>
        <translation>Diese Seite enthält keine Vektorpfade (eine eingescannte Abbildung): Ihr Bild wurde durchsucht.</translation>
    </message>
    <message>
        <source>The page&apos;s drawing could not be read: its picture was searched.</source>
        <translation>Die Zeichnung der Seite ließ sich nicht lesen: Ihr Bild wurde durchsucht.</translation>
    </message>
    <message>
        <source>From the drawing: %1 paths matched, %2 points proposed.</source>
        <translation>Aus der Zeichnung: %1 Pfade passten, %2 Punkte vorgeschlagen.</translation>
    </message>
    <message>
        <source>%1 of them are cut by the plot&apos;s edge and were left out.</source>
        <translation>%1 davon schneidet der Rand des Diagramms ab; sie blieben außen vor.</translation>
    </message>
    <message>
        <source>The page holds more paths than are kept: only the first %1 were read.</source>
        <translation>Die Seite enthält mehr Pfade, als behalten werden: Nur die ersten %1 wurden gelesen.</translation>
    </message>
    <message>
        <source>Nothing of the page&apos;s drawing lies near the click.</source>
        <translation>Nahe dem Klick liegt nichts von der Zeichnung der Seite.</translation>
    </message>
    <message>
        <source>What was clicked in the drawing is no line.</source>
        <translation>Was in der Zeichnung angeklickt wurde, ist keine Linie.</translation>
    </message>
    <message>
        <source>What was clicked in the drawing is no marker.</source>
        <translation>Was in der Zeichnung angeklickt wurde, ist keine Markierung.</translation>
    </message>
    <message>
        <source>What was clicked in the drawing is no bar.</source>
        <translation>Was in der Zeichnung angeklickt wurde, ist kein Balken.</translation>
    </message>
    <message>
        <source>The matching paths of the drawing lie outside the region.</source>
        <translation>Die passenden Pfade der Zeichnung liegen außerhalb des Bereichs.</translation>
    </message>
    <message>
        <source>Matched paths:</source>
        <translation>Passende Pfade:</translation>
    </message>
    <message>
        <source>The markers clicked are characters of text, whose data points the page&apos;s drawing does not give: its picture was searched.</source>
        <translation>Die angeklickten Markierungen sind Schriftzeichen, deren Datenpunkte die Zeichnung der Seite nicht angibt: Ihr Bild wurde durchsucht.</translation>
    </message>
    <message>
        <source>What was clicked in the drawing is a character of text.</source>
        <translation>Was in der Zeichnung angeklickt wurde, ist ein Schriftzeichen.</translation>
    </message>
</context>
<context>
    <name>Magnifier</name>
    <message>
        <source>Magnifier</source>
        <translation>Lupe</translation>
    </message>
</context>
<context>
    <name>PdfPageDialog</name>
    <message>
        <source>Open PDF Page</source>
        <translation>PDF-Seite öffnen</translation>
    </message>
    <message>
        <source> of %1</source>
        <translation> von %1</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Resolution in dots per inch</source>
        <translation>Auflösung in Punkten pro Zoll</translation>
    </message>
    <message>
        <source>dpi (%1 to %2)</source>
        <translation>dpi (%1 bis %2)</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>&amp;Page:</source>
        <translation>&amp;Seite:</translation>
    </message>
    <message>
        <source>&amp;Resolution:</source>
        <translation>&amp;Auflösung:</translation>
    </message>
    <message>
        <source>(no preview)</source>
        <translation>(keine Vorschau)</translation>
    </message>
    <message>
        <source>Type a resolution from %1 to %2 dpi.</source>
        <translation>Geben Sie eine Auflösung von %1 bis %2 dpi ein.</translation>
    </message>
    <message>
        <source>Picture: %1 x %2 pixels, %3 MB of memory.</source>
        <translation>Bild: %1 × %2 Pixel, %3 MB Speicher.</translation>
    </message>
    <message>
        <source>&amp;Use %1 dpi</source>
        <translation>%1 dpi &amp;verwenden</translation>
    </message>
</context>
<context>
    <name>PictureView</name>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Click to record a point; right click to undo the last point</source>
        <translation>Klicken erfasst einen Punkt; ein Rechtsklick nimmt den letzten Punkt zurück</translation>
    </message>
</context>
<context>
    <name>ProjectNotesDialog</name>
    <message>
        <source>Project Notes</source>
        <translation>Projektnotizen</translation>
    </message>
    <message>
        <source>Where the chart was found: a journal, a report, a web page</source>
        <translation>Wo das Diagramm gefunden wurde: eine Zeitschrift, ein Bericht, eine Webseite</translation>
    </message>
    <message>
        <source>&amp;Source:</source>
        <translation>&amp;Quelle:</translation>
    </message>
    <message>
        <source>&amp;Citation:</source>
        <translation>&amp;Literaturangabe:</translation>
    </message>
    <message>
        <source>&amp;Figure:</source>
        <translation>Abbil&amp;dung:</translation>
    </message>
    <message>
        <source>&amp;Page:</source>
        <translation>&amp;Seite:</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Send Email</source>
        <translation>E-Mail senden</translation>
    </message>
    <message>
        <source>Go to Home Page</source>
        <translation>Zur Homepage</translation>
    </message>
    <message>
        <source>&amp;Send Email</source>
        <translation>E-Mail &amp;senden</translation>
    </message>
    <message>
        <source>&amp;Home Page</source>
        <translation>&amp;Homepage</translation>
    </message>
    <message>
        <source>Go To Home Page</source>
        <translation>Zur Homepage</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Single</source>
        <translation>Einzelpunkt</translation>
    </message>
    <message>
        <source>Change screen point to Single Point</source>
        <translation>Punktform auf Einzelpunkt setzen</translation>
    </message>
    <message>
        <source>Small +</source>
        <translation>Kleines +</translation>
    </message>
    <message>
        <source>Change screen point to Small +</source>
        <translation>Punktform auf kleines + setzen</translation>
    </message>
    <message>
        <source>Large +</source>
        <translation>Großes +</translation>
    </message>
    <message>
        <source>Change screen point to Large +</source>
        <translation>Punktform auf großes + setzen</translation>
    </message>
    <message>
        <source>Small x</source>
        <translation>Kleines x</translation>
    </message>
    <message>
        <source>Change screen point to Small x</source>
        <translation>Punktform auf kleines x setzen</translation>
    </message>
    <message>
        <source>Large X</source>
        <translation>Großes X</translation>
    </message>
    <message>
        <source>Change screen point to Large X</source>
        <translation>Punktform auf großes X setzen</translation>
    </message>
    <message>
        <source>Sm Block</source>
        <translation>Kl. Block</translation>
    </message>
    <message>
        <source>Change screen point to Small Block</source>
        <translation>Punktform auf kleinen Block setzen</translation>
    </message>
    <message>
        <source>Lg Block</source>
        <translation>Gr. Block</translation>
    </message>
    <message>
        <source>Change screen point to Large Block</source>
        <translation>Punktform auf großen Block setzen</translation>
    </message>
    <message>
        <source>Diamond</source>
        <translation>Raute</translation>
    </message>
    <message>
        <source>Change screen point to Diamond</source>
        <translation>Punktform auf Raute setzen</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>White Arrow</source>
        <translation>Weißer Pfeil</translation>
    </message>
    <message>
        <source>Black Arrow</source>
        <translation>Schwarzer Pfeil</translation>
    </message>
    <message>
        <source>Small Cross</source>
        <translation>Kleines Kreuz</translation>
    </message>
    <message>
        <source>Large Cross</source>
        <translation>Großes Kreuz</translation>
    </message>
    <message>
        <source>Crosshair 1</source>
        <translation>Fadenkreuz 1</translation>
    </message>
    <message>
        <source>Crosshair 2</source>
        <translation>Fadenkreuz 2</translation>
    </message>
    <message>
        <source>Crosshair 3</source>
        <translation>Fadenkreuz 3</translation>
    </message>
    <message>
        <source>White Cross</source>
        <translation>Weißes Kreuz</translation>
    </message>
    <message>
        <source>Black Cross</source>
        <translation>Schwarzes Kreuz</translation>
    </message>
    <message>
        <source>White X</source>
        <translation>Weißes X</translation>
    </message>
    <message>
        <source>Black X</source>
        <translation>Schwarzes X</translation>
    </message>
    <message>
        <source>Radius:</source>
        <translation>Radius:</translation>
    </message>
    <message>
        <source>Distance:</source>
        <translation>Abstand:</translation>
    </message>
    <message>
        <source>Points: 0</source>
        <translation>Punkte: 0</translation>
    </message>
    <message>
        <source>The recovery file could not be written: %1</source>
        <translation>Die Wiederherstellungsdatei konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>New|Create a new file</source>
        <translation>Neu|Eine neue Datei anlegen</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Open|Open a file</source>
        <translation>Öffnen|Eine Datei öffnen</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>Save|Save current file</source>
        <translation>Speichern|Die aktuelle Datei speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save as|Save current file with different name</source>
        <translation>Speichern unter|Die aktuelle Datei unter anderem Namen speichern</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Print|Print image</source>
        <translation>Drucken|Das Bild drucken</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit|Exit application</source>
        <translation>Beenden|Das Programm beenden</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Undo|Remove last point</source>
        <translation>Rückgängig|Den letzten Punkt entfernen</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>Redo|Record again the point last undone</source>
        <translation>Wiederherstellen|Den zuletzt zurückgenommenen Punkt erneut erfassen</translation>
    </message>
    <message>
        <source>&amp;Delete Points</source>
        <translation>Punkte &amp;löschen</translation>
    </message>
    <message>
        <source>Delete points|Delete the points selected in the list</source>
        <translation>Punkte löschen|Die in der Liste ausgewählten Punkte löschen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut|Cuts the selection and puts it on the clipboard</source>
        <translation>Ausschneiden|Schneidet die Auswahl aus und legt sie in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy|Copies the selection and puts it on the clipboard</source>
        <translation>Kopieren|Kopiert die Auswahl in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Paste|Inserts clipboard contents</source>
        <translation>Einfügen|Fügt den Inhalt der Zwischenablage ein</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom in|Increase magnification</source>
        <translation>Vergrößern|Die Vergrößerung erhöhen</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>Zoom out|Decrease magnification</source>
        <translation>Verkleinern|Die Vergrößerung verringern</translation>
    </message>
    <message>
        <source>Point &amp;Color...</source>
        <translation>Punkt&amp;farbe...</translation>
    </message>
    <message>
        <source>Point color|Change color of screen point</source>
        <translation>Punktfarbe|Die Farbe der Punkte auf dem Bildschirm ändern</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Klang</translation>
    </message>
    <message>
        <source>Sound|Turn click sound on or off</source>
        <translation>Klang|Den Klickton ein- oder ausschalten</translation>
    </message>
    <message>
        <source>Startup Tips</source>
        <translation>Tipps beim Start</translation>
    </message>
    <message>
        <source>Startup Tips|Turn startup tips on or off</source>
        <translation>Tipps beim Start|Die Tipps beim Programmstart ein- oder ausschalten</translation>
    </message>
    <message>
        <source>Scale &amp;Units...</source>
        <translation>Maßstab&amp;einheiten...</translation>
    </message>
    <message>
        <source>Scale Units|Change measurement scale units</source>
        <translation>Maßstabeinheiten|Maßstab und Einheit der Messwerte ändern</translation>
    </message>
    <message>
        <source>&amp;Help...</source>
        <translation>&amp;Hilfe...</translation>
    </message>
    <message>
        <source>Help|Display program help</source>
        <translation>Hilfe|Die Programmhilfe anzeigen</translation>
    </message>
    <message>
        <source>&amp;Support...</source>
        <translation>&amp;Support...</translation>
    </message>
    <message>
        <source>Program Support|Get help by email</source>
        <translation>Programm-Support|Hilfe per E-Mail anfordern</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>About|Displays program information</source>
        <translation>Über|Zeigt Informationen zum Programm</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>File commands</source>
        <translation>Dateibefehle</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Open a picture opened before</source>
        <translation>Ein früher geöffnetes Bild öffnen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Edit commands</source>
        <translation>Bearbeitungsbefehle</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>View commands</source>
        <translation>Ansichtsbefehle</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Option commands</source>
        <translation>Optionsbefehle</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help commands</source>
        <translation>Hilfebefehle</translation>
    </message>
    <message>
        <source>Cursor Style</source>
        <translation>Mauszeiger</translation>
    </message>
    <message>
        <source>Point Style</source>
        <translation>Punktform</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Maßstab</translation>
    </message>
    <message>
        <source>Change scale of view</source>
        <translation>Den Anzeigemaßstab ändern</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Change style of screen point</source>
        <translation>Die Form der Punkte auf dem Bildschirm ändern</translation>
    </message>
    <message>
        <source>Change style of screen cursor</source>
        <translation>Die Form des Mauszeigers ändern</translation>
    </message>
    <message>
        <source>More buttons</source>
        <translation>Weitere Schaltflächen</translation>
    </message>
    <message>
        <source>Coordinate list</source>
        <translation>Koordinatenliste</translation>
    </message>
    <message>
        <source>Picture area</source>
        <translation>Bildbereich</translation>
    </message>
    <message>
        <source>Status panel %1</source>
        <translation>Statusfeld %1</translation>
    </message>
    <message>
        <source>PDF Documents (*.pdf)</source>
        <translation>PDF-Dokumente (*.pdf)</translation>
    </message>
    <message>
        <source>The picture could not be read.</source>
        <translation>Das Bild konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Unable to open %1

%2</source>
        <translation>%1 kann nicht geöffnet werden.

%2</translation>
    </message>
    <message>
        <source>, page %1</source>
        <translation>, Seite %1</translation>
    </message>
    <message>
        <source>the window stays open</source>
        <translation>bleibt das Fenster geöffnet</translation>
    </message>
    <message>
        <source>they are kept</source>
        <translation>bleiben sie erhalten</translation>
    </message>
    <message>
        <source>Chart &amp;Axes...</source>
        <translation>&amp;Diagrammachsen...</translation>
    </message>
    <message>
        <source>Chart Axes</source>
        <translation>Diagrammachsen</translation>
    </message>
    <message>
        <source>Read every point as a value of the chart&apos;s own axes</source>
        <translation>Jeden Punkt als Wert auf den Achsen des Diagramms ablesen</translation>
    </message>
    <message>
        <source>Copy &amp;List</source>
        <translation>Liste ko&amp;pieren</translation>
    </message>
    <message>
        <source>Copy List</source>
        <translation>Liste kopieren</translation>
    </message>
    <message>
        <source>Copies the coordinate list as text, to paste into a spreadsheet</source>
        <translation>Kopiert die Koordinatenliste als Text, zum Einfügen in eine Tabellenkalkulation</translation>
    </message>
    <message>
        <source>Chart values</source>
        <translation>Diagrammwerte</translation>
    </message>
    <message>
        <source>x: %1  y: %2</source>
        <translation>x: %1  y: %2</translation>
    </message>
    <message>
        <source>Copying Image</source>
        <translation>Bild wird kopiert</translation>
    </message>
    <message>
        <source>Invalid clipboard format</source>
        <translation>Ungültiges Format in der Zwischenablage</translation>
    </message>
    <message>
        <source>Change cursor to </source>
        <translation>Mauszeiger: </translation>
    </message>
    <message>
        <source>%1 is protected by a password.
Type the password to open it:</source>
        <translation>%1 ist durch ein Passwort geschützt.
Geben Sie das Passwort zum Öffnen ein:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>The PDF file needs a password to open.</source>
        <translation>Die PDF-Datei lässt sich nur mit einem Passwort öffnen.</translation>
    </message>
    <message>
        <source>The password is not right. Try again:</source>
        <translation>Das Passwort ist falsch. Versuchen Sie es noch einmal:</translation>
    </message>
    <message>
        <source>The password was not right %1 times.</source>
        <translation>Das Passwort war %1-mal falsch.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>The printer could not print the document.</source>
        <translation>Der Drucker konnte das Dokument nicht drucken.</translation>
    </message>
    <message>
        <source>Do you want to print list of coordinates?</source>
        <translation>Möchten Sie die Koordinatenliste drucken?</translation>
    </message>
    <message>
        <source>Do you want to print image?</source>
        <translation>Möchten Sie das Bild drucken?</translation>
    </message>
    <message>
        <source>1 point</source>
        <translation>1 Punkt</translation>
    </message>
    <message>
        <source>%1 points</source>
        <translation>%1 Punkte</translation>
    </message>
    <message>
        <source>Restore the %1 recorded on %2 when Quillon was ended?</source>
        <translation>Die Punkte auf %2 wiederherstellen, die beim Beenden von Quillon erfasst waren (%1)?</translation>
    </message>
    <message>
        <source>%1, so the points cannot be put back on it. Do you want to save the %2 as a coordinate file?</source>
        <translation>%1, daher lassen sich die Punkte nicht wieder darauf setzen. Möchten Sie die Punkte (%2) als Koordinatendatei speichern?</translation>
    </message>
    <message>
        <source>Unable to save %1

%2</source>
        <translation>%1 kann nicht gespeichert werden.

%2</translation>
    </message>
    <message>
        <source>Save Coordinate File</source>
        <translation>Koordinatendatei speichern</translation>
    </message>
    <message>
        <source>Save Image File</source>
        <translation>Bilddatei speichern</translation>
    </message>
    <message>
        <source>The points were not saved, so %1.</source>
        <translation>Die Punkte wurden nicht gespeichert, daher %1.</translation>
    </message>
    <message>
        <source>The settings file %1 is left as it is.

%2 Quillon starts with the settings it could read and will not write this file when it closes.</source>
        <translation>Die Einstellungsdatei %1 bleibt unverändert.

%2 Quillon startet mit den Einstellungen, die es lesen konnte, und schreibt diese Datei beim Beenden nicht.</translation>
    </message>
    <message>
        <source>the file that is there could not be read, so it is left as it is</source>
        <translation>die vorhandene Datei konnte nicht gelesen werden und bleibt daher unverändert</translation>
    </message>
    <message>
        <source>Unable to write to %1

%2</source>
        <translation>In %1 kann nicht geschrieben werden.

%2</translation>
    </message>
    <message>
        <source>Calibration &amp;Grid</source>
        <translation>Kalibrier&amp;raster</translation>
    </message>
    <message>
        <source>Calibration Grid</source>
        <translation>Kalibrierraster</translation>
    </message>
    <message>
        <source>Draws the grid the chart axes imply over the picture: a wrong value or a crooked click shows at a glance</source>
        <translation>Zeichnet das Raster, das die Diagrammachsen ergeben, über das Bild: Ein falscher Wert oder ein schiefer Klick fällt sofort auf</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>eine benannte Pipe</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>a link to nothing</source>
        <translation>ein Verweis ins Leere</translation>
    </message>
    <message>
        <source>not a file Quillon made</source>
        <translation>keine Datei von Quillon</translation>
    </message>
    <message>
        <source>A recovery file from %1 could not be read, so its points cannot be restored. It was left at %2.</source>
        <translation>Eine Wiederherstellungsdatei vom %1 konnte nicht gelesen werden, daher lassen sich ihre Punkte nicht wiederherstellen. Sie liegt weiterhin unter %2.</translation>
    </message>
    <message>
        <source>A recovery file from %1 could not be read, so its points cannot be restored. It was moved to %2.</source>
        <translation>Eine Wiederherstellungsdatei vom %1 konnte nicht gelesen werden, daher lassen sich ihre Punkte nicht wiederherstellen. Sie wurde nach %2 verschoben.</translation>
    </message>
    <message>
        <source>A recovery file from %1 is damaged: only %2 could be read, and they are offered next. It was left at %3.</source>
        <translation>Eine Wiederherstellungsdatei vom %1 ist beschädigt: Nur %2 ließen sich lesen; sie werden gleich angeboten. Sie liegt weiterhin unter %3.</translation>
    </message>
    <message>
        <source>A recovery file from %1 is damaged: only %2 could be read, and they are offered next. It was moved to %3.</source>
        <translation>Eine Wiederherstellungsdatei vom %1 ist beschädigt: Nur %2 ließen sich lesen; sie werden gleich angeboten. Sie wurde nach %3 verschoben.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Quillon left these alone in its recovery folder %1, as they are no files it made:
%2
Remove them if you did not put them there.</source>
        <translation>Quillon hat Folgendes in seinem Wiederherstellungsordner %1 unberührt gelassen, da es keine von Quillon angelegten Dateien sind:
%2
Entfernen Sie sie, wenn Sie sie nicht selbst dort abgelegt haben.</translation>
    </message>
    <message>
        <source>1 more point lies outside the picture and cannot be put back.</source>
        <translation>1 weiterer Punkt liegt außerhalb des Bildes und lässt sich nicht wieder setzen.</translation>
    </message>
    <message>
        <source>%1 more points lie outside the picture and cannot be put back.</source>
        <translation>%1 weitere Punkte liegen außerhalb des Bildes und lassen sich nicht wieder setzen.</translation>
    </message>
    <message>
        <source>None of the points lies on the picture of %1 x %2 pixels</source>
        <translation>Keiner der Punkte liegt auf dem Bild von %1 x %2 Pixeln</translation>
    </message>
    <message>
        <source>%1, so the points cannot be put back on it now. Their recovery file is kept and offered again at the next start. Do you want to save the %2 as a coordinate file meanwhile?</source>
        <translation>%1, daher lassen sich die Punkte jetzt nicht wieder darauf setzen. Ihre Wiederherstellungsdatei bleibt erhalten und wird beim nächsten Start wieder angeboten. Möchten Sie die Punkte (%2) bis dahin als Koordinatendatei speichern?</translation>
    </message>
    <message>
        <source>Saving Image</source>
        <translation>Bild wird gespeichert</translation>
    </message>
    <message>
        <source>&amp;Uncertainty in Values</source>
        <translation>&amp;Unsicherheit der Werte</translation>
    </message>
    <message>
        <source>Uncertainty in Values</source>
        <translation>Unsicherheit der Werte</translation>
    </message>
    <message>
        <source>Shows how sure each chart value is, from its point&apos;s and the reference points&apos; placement</source>
        <translation>Zeigt, wie sicher jeder Diagrammwert ist, aus der Lage seines Punktes und der Bezugspunkte</translation>
    </message>
    <message>
        <source>Snap to Cen&amp;tre</source>
        <translation>Auf &amp;Mitte einrasten</translation>
    </message>
    <message>
        <source>Snap to Centre</source>
        <translation>Auf Mitte einrasten</translation>
    </message>
    <message>
        <source>A click near a marker or a line records the centre of it, finer than a pixel</source>
        <translation>Ein Klick nahe einer Markierung oder Linie erfasst deren Mitte, feiner als ein Pixel</translation>
    </message>
    <message>
        <source>Fit to &amp;Window</source>
        <translation>An &amp;Fenster anpassen</translation>
    </message>
    <message>
        <source>Fit to window|Show the whole picture as large as the window allows</source>
        <translation>An Fenster anpassen|Das ganze Bild so groß zeigen, wie das Fenster es erlaubt</translation>
    </message>
    <message>
        <source>Show &amp;References</source>
        <translation>&amp;Bezugspunkte zeigen</translation>
    </message>
    <message>
        <source>Show References</source>
        <translation>Bezugspunkte zeigen</translation>
    </message>
    <message>
        <source>Show the reference points of the chart axes over the picture</source>
        <translation>Zeigt die Bezugspunkte der Diagrammachsen über dem Bild</translation>
    </message>
    <message>
        <source>Click the picture where the reference lies</source>
        <translation>Klicken Sie ins Bild, wo der Bezugspunkt liegt</translation>
    </message>
    <message>
        <source>New &amp;Series...</source>
        <translation>&amp;Neue Reihe...</translation>
    </message>
    <message>
        <source>New Series</source>
        <translation>Neue Reihe</translation>
    </message>
    <message>
        <source>Start a new series: the points recorded next belong to it</source>
        <translation>Beginnt eine neue Reihe: die als Nächstes erfassten Punkte gehören zu ihr</translation>
    </message>
    <message>
        <source>Re&amp;name Series...</source>
        <translation>Reihe &amp;umbenennen...</translation>
    </message>
    <message>
        <source>Rename Series</source>
        <translation>Reihe umbenennen</translation>
    </message>
    <message>
        <source>Rename the current series</source>
        <translation>Benennt die aktuelle Reihe um</translation>
    </message>
    <message>
        <source>Delete Series</source>
        <translation>Reihe löschen</translation>
    </message>
    <message>
        <source>Delete the current series and its points</source>
        <translation>Löscht die aktuelle Reihe mit ihren Punkten</translation>
    </message>
    <message>
        <source>Select Series</source>
        <translation>Reihe auswählen</translation>
    </message>
    <message>
        <source>Select the rows of the current series in the list</source>
        <translation>Wählt die Zeilen der aktuellen Reihe in der Liste aus</translation>
    </message>
    <message>
        <source>&amp;Move Points</source>
        <translation>Punkte &amp;verschieben</translation>
    </message>
    <message>
        <source>Move Points</source>
        <translation>Punkte verschieben</translation>
    </message>
    <message>
        <source>Drag a point&apos;s marker to move it; the arrow keys move the point of the selected row</source>
        <translation>Ziehen Sie die Markierung eines Punktes, um ihn zu verschieben; die Pfeiltasten verschieben den Punkt der ausgewählten Zeile</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Reihe</translation>
    </message>
    <message>
        <source>The current series: new points go to it</source>
        <translation>Die aktuelle Reihe: neue Punkte kommen in sie</translation>
    </message>
    <message>
        <source>Name of the new series:</source>
        <translation>Name der neuen Reihe:</translation>
    </message>
    <message>
        <source>New name of the series:</source>
        <translation>Neuer Name der Reihe:</translation>
    </message>
    <message numerus="yes">
        <source>Delete the series &quot;%1&quot; and its %n point(s)?</source>
        <translation>
            <numerusform>Die Reihe „%1“ und ihren %n Punkt löschen?</numerusform>
            <numerusform>Die Reihe „%1“ und ihre %n Punkte löschen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Save Pro&amp;ject...</source>
        <translation>Pro&amp;jekt speichern...</translation>
    </message>
    <message>
        <source>Save project|Save the picture, the series, every point, the calibration and the notes in one file</source>
        <translation>Projekt speichern|Das Bild, die Reihen, jeden Punkt, die Kalibrierung und die Notizen in einer Datei speichern</translation>
    </message>
    <message>
        <source>Project No&amp;tes...</source>
        <translation>Projektno&amp;tizen...</translation>
    </message>
    <message>
        <source>Project notes|Note the source, citation, figure and page the data come from</source>
        <translation>Projektnotizen|Quelle, Literaturangabe, Abbildung und Seite notieren, aus denen die Daten stammen</translation>
    </message>
    <message>
        <source>The picture of the project %1 is not at %2.</source>
        <translation>Das Bild des Projekts %1 liegt nicht unter %2.</translation>
    </message>
    <message>
        <source>%1 has changed since the project %2 was saved: it is not the picture the points were recorded on.</source>
        <translation>%1 hat sich geändert, seit das Projekt %2 gespeichert wurde: Es ist nicht das Bild, auf dem die Punkte erfasst wurden.</translation>
    </message>
    <message>
        <source>%1 does not have the %2 x %3 pixels the points of the project %4 were recorded on.</source>
        <translation>%1 hat nicht die %2 x %3 Pixel, auf denen die Punkte des Projekts %4 erfasst wurden.</translation>
    </message>
    <message>
        <source>The picture of the project %1 cannot be read: %2

%3</source>
        <translation>Das Bild des Projekts %1 kann nicht gelesen werden: %2

%3</translation>
    </message>
    <message>
        <source>&amp;Locate the Picture...</source>
        <translation>Bild &amp;suchen...</translation>
    </message>
    <message>
        <source>&amp;Open Anyway</source>
        <translation>&amp;Trotzdem öffnen</translation>
    </message>
    <message>
        <source>Locate the picture, open the changed one anyway, or cancel to keep the document open now.</source>
        <translation>Suchen Sie das Bild, öffnen Sie das geänderte trotzdem, oder brechen Sie ab, um das jetzt geöffnete Dokument zu behalten.</translation>
    </message>
    <message>
        <source>Locate the picture, or cancel to keep the document open now.</source>
        <translation>Suchen Sie das Bild, oder brechen Sie ab, um das jetzt geöffnete Dokument zu behalten.</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>The PDF file has no page %1.</source>
        <translation>Die PDF-Datei hat keine Seite %1.</translation>
    </message>
    <message>
        <source>The changes to the project %1 will be discarded. Do you want to save the project first?</source>
        <translation>Die Änderungen am Projekt %1 werden verworfen. Möchten Sie das Projekt vorher speichern?</translation>
    </message>
    <message>
        <source>The changes to the calibration, series or notes will be discarded. Do you want to save them as a project first?</source>
        <translation>Die Änderungen an Kalibrierung, Reihen oder Notizen werden verworfen. Möchten Sie sie vorher als Projekt speichern?</translation>
    </message>
    <message>
        <source>The recorded points will be discarded. Do you want to save the coordinates and the marked picture first?</source>
        <translation>Die erfassten Punkte werden verworfen. Möchten Sie vorher die Koordinaten und das markierte Bild speichern?</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Saving Project</source>
        <translation>Projekt wird gespeichert</translation>
    </message>
    <message>
        <source>angle: %1  radius: %2</source>
        <translation>Winkel: %1  Radius: %2</translation>
    </message>
    <message>
        <source>the project %1</source>
        <translation>das Projekt %1</translation>
    </message>
    <message>
        <source>the scale</source>
        <translation>der Maßstab</translation>
    </message>
    <message>
        <source>the chart axes</source>
        <translation>die Diagrammachsen</translation>
    </message>
    <message>
        <source>%1 series</source>
        <translation>%1 Reihen</translation>
    </message>
    <message>
        <source>the series %1</source>
        <translation>die Reihe %1</translation>
    </message>
    <message>
        <source>the notes</source>
        <translation>die Notizen</translation>
    </message>
    <message>
        <source>Quillon was ended with unsaved changes on %1 (%2). Restore them?</source>
        <translation>Quillon wurde mit ungespeicherten Änderungen an %1 beendet (%2). Sollen sie wiederhergestellt werden?</translation>
    </message>
    <message>
        <source>%1, so the changes cannot be put back on it now. Their recovery file is kept and offered again at the next start.</source>
        <translation>%1, daher lassen sich die Änderungen jetzt nicht wieder darauf setzen. Ihre Wiederherstellungsdatei bleibt erhalten und wird beim nächsten Start wieder angeboten.</translation>
    </message>
    <message>
        <source>%1, so the changes cannot be put back on it.</source>
        <translation>%1, daher lassen sich die Änderungen nicht wieder darauf setzen.</translation>
    </message>
</context>
<context>
    <name>THelpForm</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>TProgressForm</name>
    <message>
        <source>Loading Image</source>
        <translation>Bild wird geladen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TSetScaleForm</name>
    <message>
        <source>Mils</source>
        <translation>Mil</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>Fuß</translation>
    </message>
    <message>
        <source>Yards</source>
        <translation>Yard</translation>
    </message>
    <message>
        <source>Miles</source>
        <translation>Meilen</translation>
    </message>
    <message>
        <source>Micrometers</source>
        <translation>Mikrometer</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <translation>Millimeter</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <translation>Zentimeter</translation>
    </message>
    <message>
        <source>Kilometers</source>
        <translation>Kilometer</translation>
    </message>
    <message>
        <source>Light Years</source>
        <translation>Lichtjahre</translation>
    </message>
    <message>
        <source>Parsecs</source>
        <translation>Parsec</translation>
    </message>
    <message>
        <source>Calculated Scale:  </source>
        <translation>Berechneter Maßstab:  </translation>
    </message>
    <message>
        <source>Set Scale</source>
        <translation>Maßstab festlegen</translation>
    </message>
    <message>
        <source>Distance in Pixels: </source>
        <translation>Abstand in Pixeln: </translation>
    </message>
    <message>
        <source>True Distance: </source>
        <translation>Wahrer Abstand: </translation>
    </message>
    <message>
        <source>Calculate Scale</source>
        <translation>Maßstab berechnen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Reset Scale</source>
        <translation>Maßstab zurücksetzen</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Calculated Scale: </source>
        <translation>Berechneter Maßstab: </translation>
    </message>
    <message>
        <source> per Pixel</source>
        <translation> pro Pixel</translation>
    </message>
    <message>
        <source>Pixels per </source>
        <translation>Pixel pro </translation>
    </message>
    <message>
        <source>Mils</source>
        <comment>singular, after &quot;Pixels per &quot;</comment>
        <translation>Mil</translation>
    </message>
    <message>
        <source>Inches</source>
        <comment>singular, after &quot;Pixels per &quot;</comment>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>Feet</source>
        <comment>singular, after &quot;Pixels per &quot;</comment>
        <translation>Fuß</translation>
    </message>
    <message>
        <source>Yards</source>
        <comment>singular, after &quot;Pixels per &quot;</comment>
        <translation>Yard</translation>
    </message>
    <message>
        <source>Miles</source>
        <comment>singular, after &quot;Pixels per &quot;</comment>
        <translation>Meile</translation>
    </message>
    <message>
        <source>Micrometers</source>
        <comment>singular, after &quot;Pixels per &quot;</comment>
        <translation>Mikrometer</translation>
    </message>
    <message>
        <source>Millimeters</source>
        <comment>singular, after &quot;Pixels per &quot;</comment>
        <translation>Millimeter</translation>
    </message>
    <message>
        <source>Centimeters</source>
        <comment>singular, after &quot;Pixels per &quot;</comment>
        <translation>Zentimeter</translation>
    </message>
    <message>
        <source>Kilometers</source>
        <comment>singular, after &quot;Pixels per &quot;</comment>
        <translation>Kilometer</translation>
    </message>
    <message>
        <source>Light Years</source>
        <comment>singular, after &quot;Pixels per &quot;</comment>
        <translation>Lichtjahr</translation>
    </message>
    <message>
        <source>Parsecs</source>
        <comment>singular, after &quot;Pixels per &quot;</comment>
        <translation>Parsec</translation>
    </message>
</context>
<context>
    <name>TStartupTipsForm</name>
    <message>
        <source>                                  Fast Start</source>
        <translation>                               Schnellstart</translation>
    </message>
    <message>
        <source>file.   The image  will appear on the screen.   Then position </source>
        <translation>oder BMP-Datei. Das Bild erscheint auf dem Bildschirm. </translation>
    </message>
    <message>
        <source>the cursor anywhere  in the image and click the  left mouse </source>
        <translation>Setzen Sie dann den Mauszeiger an eine beliebige Stelle </translation>
    </message>
    <message>
        <source>button.   A small cross will be placed on the cursor location </source>
        <translation>im Bild und klicken Sie mit der linken Maustaste. An der </translation>
    </message>
    <message>
        <source>and the coordinates in pixels will be recorded on the left of </source>
        <translation>Zeigerposition erscheint ein kleines Kreuz, und die </translation>
    </message>
    <message>
        <source>the screen.   Move the cursor  around and click on  several </source>
        <translation>Koordinaten in Pixeln werden links im Fenster erfasst. </translation>
    </message>
    <message>
        <source>different  locations.   Each  location  you  click  is  recorded. </source>
        <translation>Bewegen Sie den Mauszeiger und klicken Sie an mehrere </translation>
    </message>
    <message>
        <source>To remove the last point,  click the Undo  button,  the Undo </source>
        <translation>Stellen; jede wird erfasst. Den letzten Punkt entfernen </translation>
    </message>
    <message>
        <source>menu item, or the right mouse button.</source>
        <translation>Rückgängig (Schaltfläche oder Menü) oder die rechte Maustaste.</translation>
    </message>
    <message>
        <source>The data line on the bottom of the screen shows the radius through the last 3 points, the distance between the last 2 points, and the X and Y coordinates of the current cursor position.</source>
        <translation>Die Datenzeile am unteren Fensterrand zeigt den Radius durch die letzten 3 Punkte, den Abstand zwischen den letzten 2 Punkten und die X- und Y-Koordinaten der aktuellen Zeigerposition.</translation>
    </message>
    <message>
        <source>You can also copy and paste images into this program by using the clipboard.</source>
        <translation>Sie können Bilder auch über die Zwischenablage in dieses Programm kopieren und einfügen.</translation>
    </message>
    <message>
        <source>The X and Y coordinates are zero at the bottom left corner of the screen.  The horizontal axis is X with positive direction to the right.  The vertical axis is Y with positive direction up.</source>
        <translation>Die X- und Y-Koordinaten sind in der linken unteren Ecke null.  Die waagrechte Achse ist X, positiv nach rechts.  Die senkrechte Achse ist Y, positiv nach oben.</translation>
    </message>
    <message>
        <source>The recorded coordinates on the left side of the screen are always expressed in pixels.  These do not change when the viewing scale is changed.</source>
        <translation>Die erfassten Koordinaten links im Fenster werden immer in Pixeln angegeben.  Sie ändern sich nicht, wenn der Anzeigemaßstab geändert wird.</translation>
    </message>
    <message>
        <source>Measurement units on the bottom data line can be changed from pixels to real units (such as feet or inches) by using Options menu item Scale Units, or by clicking the Scale Units button.</source>
        <translation>Die Maßeinheit in der Datenzeile unten lässt sich von Pixeln auf reale Einheiten (etwa Meter oder Zoll) umstellen: mit dem Menüpunkt Optionen, Maßstabeinheiten oder mit der Schaltfläche Maßstabeinheiten.</translation>
    </message>
    <message>
        <source>You can use the top menu (or the buttons) to change the Point Style, Point Color, and Cursor Style.  The current settings are shown on the buttons.</source>
        <translation>Über das Menü oben (oder die Schaltflächen) ändern Sie Punktform, Punktfarbe und Mauszeiger.  Die aktuellen Einstellungen zeigen die Schaltflächen.</translation>
    </message>
    <message>
        <source>You can turn the click sound off and on by using the button that looks like a little speaker, or by using the Options Menu item Sound.</source>
        <translation>Den Klickton schalten Sie mit der Schaltfläche mit dem kleinen Lautsprecher oder mit dem Menüpunkt Optionen, Klang ein und aus.</translation>
    </message>
    <message>
        <source>You can zoom in or zoom out by clicking the magnifying glass buttons.  You can also zoom in or out by clicking the drop-down percentage scale button.</source>
        <translation>Mit den Lupen-Schaltflächen vergrößern und verkleinern Sie die Ansicht.  Auch das Auswahlfeld mit den Prozentwerten ändert die Vergrößerung.</translation>
    </message>
    <message>
        <source>There are 13 different cursor styles to choose from.</source>
        <translation>Es stehen 13 verschiedene Mauszeiger zur Wahl.</translation>
    </message>
    <message>
        <source>The image with the selected points can be saved in 3 different formats: GIF, or JPG, or BMP.</source>
        <translation>Das Bild mit den erfassten Punkten lässt sich in 3 Formaten speichern: GIF, JPG oder BMP.</translation>
    </message>
    <message>
        <source>Coordinate point files can be saved as a text file or an AutoCad DXF file.  Text files can be saved as space delimited, or comma delimted, or tab delimited.</source>
        <translation>Koordinatendateien lassen sich als Textdatei oder als AutoCAD-DXF-Datei speichern.  Textdateien können durch Leerzeichen, Kommas oder Tabulatoren getrennt sein.</translation>
    </message>
    <message>
        <source>You can print the image with selected points and/or the list of coordinates.</source>
        <translation>Sie können das Bild mit den erfassten Punkten und/oder die Koordinatenliste drucken.</translation>
    </message>
    <message>
        <source>This program can open pictures as large as 30000 by 30000 pixels.</source>
        <translation>Dieses Programm öffnet Bilder bis zu einer Größe von 30000 × 30000 Pixeln.</translation>
    </message>
    <message>
        <source>All of the program commands can be executed using either the buttons at the top of the screen, or the menus at the top of the screen.</source>
        <translation>Alle Programmbefehle lassen sich über die Schaltflächen oder über die Menüs oben im Fenster ausführen.</translation>
    </message>
    <message>
        <source>Click the little speaker button to turn off the click sound.</source>
        <translation>Klicken Sie auf die Schaltfläche mit dem kleinen Lautsprecher, um den Klickton auszuschalten.</translation>
    </message>
    <message>
        <source>You can turn the startup tip screen off by using the Options Menu item called Startup Tips.</source>
        <translation>Das Tippfenster beim Start schalten Sie mit dem Menüpunkt Optionen, Tipps beim Start ab.</translation>
    </message>
    <message>
        <source>There are 8 different point styles to choose from.</source>
        <translation>Es stehen 8 verschiedene Punktformen zur Wahl.</translation>
    </message>
    <message>
        <source>You can change the point color to just about any color you like.</source>
        <translation>Die Punktfarbe können Sie auf nahezu jede beliebige Farbe setzen.</translation>
    </message>
    <message>
        <source>To load an image that is not a JPG, GIF, or BMP, choose All Files in the open dialog, or open the image in any other program and then use the clipboard to copy the image and then paste the image into this program.</source>
        <translation>Um ein Bild zu laden, das kein JPG, GIF oder BMP ist, wählen Sie im Dialogfeld Öffnen „Alle Dateien“, oder öffnen Sie das Bild in einem anderen Programm, kopieren es in die Zwischenablage und fügen es dann in dieses Programm ein.</translation>
    </message>
    <message>
        <source>To find the DISTANCE between any 2 points, just click on each of the points and read the bottom of the screen where it says &quot;Distance:&quot;  The distance is recalculated with each click so it always shows the distance between the last 2 points.</source>
        <translation>Um den ABSTAND zwischen 2 beliebigen Punkten zu ermitteln, klicken Sie beide Punkte an und lesen den Wert unten bei „Abstand:“ ab.  Der Abstand wird bei jedem Klick neu berechnet und zeigt daher immer den Abstand zwischen den letzten 2 Punkten.</translation>
    </message>
    <message>
        <source>To find the RADIUS through any 3 points, just click on each of the points and read the bottom of the screen where it says &quot;Radius:&quot;  The radius is recalculated with each click so it always shows the radius through the last 3 points.</source>
        <translation>Um den RADIUS durch 3 beliebige Punkte zu ermitteln, klicken Sie die drei Punkte an und lesen den Wert unten bei „Radius:“ ab.  Der Radius wird bei jedem Klick neu berechnet und zeigt daher immer den Radius durch die letzten 3 Punkte.</translation>
    </message>
    <message>
        <source>Don&apos;t ever play cards with anyone who&apos;s first name is a city.</source>
        <translation>Spielen Sie nie Karten mit jemandem, dessen Vorname eine Stadt ist.</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tipps</translation>
    </message>
    <message>
        <source>Don&apos;t show this startup tip window</source>
        <translation>Dieses Tippfenster beim Start nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>&amp;Next Tip</source>
        <translation>&amp;Nächster Tipp</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>FAX: </source>
        <translation>FAX: </translation>
    </message>
    <message>
        <source>Contact information for program support:</source>
        <translation>Kontakt zum Programm-Support:</translation>
    </message>
    <message>
        <source>Click the little book button for program help.</source>
        <translation>Die Schaltfläche mit dem kleinen Buch öffnet die Programmhilfe.</translation>
    </message>
    <message>
        <source>Help is also available at:</source>
        <translation>Hilfe gibt es auch unter:</translation>
    </message>
    <message>
        <source>email: </source>
        <translation>E-Mail: </translation>
    </message>
    <message>
        <source>                                        TIP</source>
        <translation>                                        TIPP</translation>
    </message>
    <message>
        <source>Click on the File Menu, Open,  and the file dialog </source>
        <translation>Klicken Sie im Menü Datei auf Öffnen; das Dialogfeld </translation>
    </message>
    <message>
        <source>box  appears.   Select  and  open  any  JPG, GIF or BMP </source>
        <translation>Öffnen erscheint. Wählen und öffnen Sie eine JPG-, GIF- </translation>
    </message>
</context>
<context>
    <name>qln::AxesFind</name>
    <message>
        <source>The module %1 could not be loaded: %2</source>
        <translation>Das Modul %1 konnte nicht geladen werden: %2</translation>
    </message>
</context>
<context>
    <name>qln::AxesFit</name>
    <message>
        <source>Each axis needs at least two reference points.</source>
        <translation>Jede Achse braucht mindestens zwei Bezugspunkte.</translation>
    </message>
    <message>
        <source>Each axis takes at most %1 reference points.</source>
        <translation>Jede Achse nimmt höchstens %1 Bezugspunkte.</translation>
    </message>
</context>
<context>
    <name>qln::Calibration</name>
    <message>
        <source>A date or time axis cannot be logarithmic.</source>
        <translation>Eine Datums- oder Zeitachse kann nicht logarithmisch sein.</translation>
    </message>
</context>
<context>
    <name>qln::ChartAxes</name>
    <message>
        <source>X1 and X2 are the same point: record two different points on the X axis.</source>
        <translation>X1 und X2 sind derselbe Punkt: Erfassen Sie zwei verschiedene Punkte auf der X-Achse.</translation>
    </message>
    <message>
        <source>Y1 and Y2 are the same point: record two different points on the Y axis.</source>
        <translation>Y1 und Y2 sind derselbe Punkt: Erfassen Sie zwei verschiedene Punkte auf der Y-Achse.</translation>
    </message>
    <message>
        <source>The X axis (X1 to X2) and the Y axis (Y1 to Y2) are parallel: they must cross.</source>
        <translation>Die X-Achse (X1 bis X2) und die Y-Achse (Y1 bis Y2) sind parallel: Sie müssen sich schneiden.</translation>
    </message>
    <message>
        <source>A value is too large to calculate with.</source>
        <translation>Ein Wert ist zu groß, um damit zu rechnen.</translation>
    </message>
    <message>
        <source>A logarithmic X axis needs X1 and X2 values above 0.</source>
        <translation>Eine logarithmische X-Achse braucht für X1 und X2 Werte über 0.</translation>
    </message>
    <message>
        <source>A logarithmic Y axis needs Y1 and Y2 values above 0.</source>
        <translation>Eine logarithmische Y-Achse braucht für Y1 und Y2 Werte über 0.</translation>
    </message>
    <message>
        <source>X1 and X2 have the same value: give them different values.</source>
        <translation>X1 und X2 haben denselben Wert: Geben Sie ihnen verschiedene Werte.</translation>
    </message>
    <message>
        <source>Y1 and Y2 have the same value: give them different values.</source>
        <translation>Y1 und Y2 haben denselben Wert: Geben Sie ihnen verschiedene Werte.</translation>
    </message>
</context>
<context>
    <name>qln::Codecs</name>
    <message>
        <source>Quillon&apos;s PDF reader could not be loaded: %1</source>
        <translation>Quillons PDF-Leser konnte nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>The file is too short to be a BMP picture.</source>
        <translation>Die Datei ist zu kurz für ein BMP-Bild.</translation>
    </message>
    <message>
        <source>The file is not a BMP picture.</source>
        <translation>Die Datei ist kein BMP-Bild.</translation>
    </message>
    <message>
        <source>its header is of an unknown kind.</source>
        <translation>ihr Dateikopf ist von unbekannter Art.</translation>
    </message>
    <message>
        <source>This BMP picture uses a compression Quillon does not read (OS/2 Huffman or RLE24).</source>
        <translation>Dieses BMP-Bild verwendet eine Kompression, die Quillon nicht liest (OS/2 Huffman oder RLE24).</translation>
    </message>
    <message>
        <source>This BMP picture holds a compressed JPEG or PNG inside, which Quillon does not read.</source>
        <translation>Dieses BMP-Bild enthält ein komprimiertes JPEG oder PNG, das Quillon nicht liest.</translation>
    </message>
    <message>
        <source>This BMP picture uses %1 bits per pixel with compression %2, which Quillon does not read.</source>
        <translation>Dieses BMP-Bild verwendet %1 Bit pro Pixel mit Kompression %2, die Quillon nicht liest.</translation>
    </message>
    <message>
        <source>it ends inside its colour masks.</source>
        <translation>sie endet innerhalb ihrer Farbmasken.</translation>
    </message>
    <message>
        <source>its picture data would lie outside the file.</source>
        <translation>ihre Bilddaten lägen außerhalb der Datei.</translation>
    </message>
    <message>
        <source>The BMP file is cut short: it holds %1 bytes of picture data where %2 are needed.</source>
        <translation>Die BMP-Datei ist unvollständig: Sie enthält %1 Byte Bilddaten, nötig sind %2.</translation>
    </message>
    <message>
        <source>it ends inside its colour table.</source>
        <translation>sie endet innerhalb ihrer Farbtabelle.</translation>
    </message>
    <message>
        <source>The BMP file could not be read to its end.</source>
        <translation>Die BMP-Datei konnte nicht bis zum Ende gelesen werden.</translation>
    </message>
    <message>
        <source>Loading picture...</source>
        <translation>Bild wird geladen...</translation>
    </message>
    <message>
        <source>The file is not a GIF picture.</source>
        <translation>Die Datei ist kein GIF-Bild.</translation>
    </message>
    <message>
        <source>There is not enough memory to open this picture.</source>
        <translation>Zum Öffnen dieses Bildes reicht der Speicher nicht aus.</translation>
    </message>
    <message>
        <source>The GIF file is cut short: it ends before the picture does.</source>
        <translation>Die GIF-Datei ist unvollständig: Sie endet vor dem Ende des Bildes.</translation>
    </message>
    <message>
        <source>The GIF file is empty.</source>
        <translation>Die GIF-Datei ist leer.</translation>
    </message>
    <message>
        <source>The GIF file holds no picture.</source>
        <translation>Die GIF-Datei enthält kein Bild.</translation>
    </message>
    <message>
        <source>its first picture has no size.</source>
        <translation>ihr erstes Bild hat keine Größe.</translation>
    </message>
    <message>
        <source>The GIF file is damaged: its first picture claims %1 x %2 pixels, far more than the file holds.</source>
        <translation>Die GIF-Datei ist beschädigt: Ihr erstes Bild gibt %1 × %2 Pixel an, weit mehr, als die Datei enthält.</translation>
    </message>
    <message>
        <source>it holds more than %1 scans.</source>
        <translation>sie enthält mehr als %1 Scans.</translation>
    </message>
    <message>
        <source>its colour channels are not usable.</source>
        <translation>ihre Farbkanäle sind nicht verwendbar.</translation>
    </message>
    <message>
        <source>The JPEG file is cut short: it ends before the picture does.</source>
        <translation>Die JPEG-Datei ist unvollständig: Sie endet vor dem Ende des Bildes.</translation>
    </message>
    <message>
        <source>The JPEG file is cut short: it ends before the first rows of the picture.</source>
        <translation>Die JPEG-Datei ist unvollständig: Sie endet vor den ersten Zeilen des Bildes.</translation>
    </message>
    <message>
        <source>The JPEG file is cut short: only the first %1 of its %2 rows could be read. The rows below them are shown white.</source>
        <translation>Die JPEG-Datei ist unvollständig: Nur die ersten %1 ihrer %2 Zeilen konnten gelesen werden. Die Zeilen darunter erscheinen weiß.</translation>
    </message>
    <message>
        <source>The JPEG file is cut short: its %1 rows could be read only from its first scans, so the picture shows less detail than the whole file would.</source>
        <translation>Die JPEG-Datei ist unvollständig: Ihre %1 Zeilen konnten nur aus den ersten Scans gelesen werden, daher zeigt das Bild weniger Details als die vollständige Datei.</translation>
    </message>
    <message>
        <source>The JPEG file is empty.</source>
        <translation>Die JPEG-Datei ist leer.</translation>
    </message>
    <message>
        <source>The PDF file is damaged: Poppler, the PDF reader, cannot read it.</source>
        <translation>Die PDF-Datei ist beschädigt: Poppler, der PDF-Leser, kann sie nicht lesen.</translation>
    </message>
    <message>
        <source>The PDF file is damaged: Poppler, the PDF reader, says &quot;%1&quot;.</source>
        <translation>Die PDF-Datei ist beschädigt: Poppler, der PDF-Leser, meldet „%1“.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>The file is named as a PDF document but is not one.</source>
        <translation>Die Datei ist als PDF-Dokument benannt, ist aber keines.</translation>
    </message>
    <message>
        <source>The PDF file has no pages.</source>
        <translation>Die PDF-Datei hat keine Seiten.</translation>
    </message>
    <message>
        <source>The password is not right.</source>
        <translation>Das Passwort ist falsch.</translation>
    </message>
    <message>
        <source>Page %1 of the PDF file cannot be read.</source>
        <translation>Seite %1 der PDF-Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Page %1 at %2 dpi would be %3 pixels. Quillon opens pictures of up to %4 pixels on each side.</source>
        <translation>Seite %1 hätte bei %2 dpi %3 Pixel. Quillon öffnet Bilder mit bis zu %4 Pixeln je Seite.</translation>
    </message>
    <message>
        <source>Page %1 at %2 dpi would be %3 pixels and need about %4 MB of memory, more than the %5 MB this computer can spare now.</source>
        <translation>Seite %1 hätte bei %2 dpi %3 Pixel und bräuchte etwa %4 MB Speicher, mehr als die %5 MB, die dieser Computer jetzt erübrigen kann.</translation>
    </message>
    <message>
        <source> The largest resolution that fits is %1 dpi.</source>
        <translation> Die größte Auflösung, die passt, ist %1 dpi.</translation>
    </message>
    <message>
        <source>Page %1 of the PDF file could not be drawn.</source>
        <translation>Seite %1 der PDF-Datei konnte nicht gezeichnet werden.</translation>
    </message>
    <message>
        <source>Page %1 of the PDF file could not be drawn: Poppler, the PDF reader, says &quot;%2&quot;.</source>
        <translation>Seite %1 der PDF-Datei konnte nicht gezeichnet werden: Poppler, der PDF-Leser, meldet „%2“.</translation>
    </message>
    <message>
        <source>This installation has no reader for this kind of picture.</source>
        <translation>Diese Installation hat keinen Leser für diese Art von Bild.</translation>
    </message>
    <message>
        <source>The file is damaged or is not a picture (%1).</source>
        <translation>Die Datei ist beschädigt oder kein Bild (%1).</translation>
    </message>
    <message>
        <source>The picture could not be read (%1).</source>
        <translation>Das Bild konnte nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>The picture could not be read.</source>
        <translation>Das Bild konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file gives the picture a size of %1 x %2 pixels, which cannot be right: the file is damaged.</source>
        <translation>Die Datei gibt für das Bild eine Größe von %1 × %2 Pixeln an, was nicht stimmen kann: Die Datei ist beschädigt.</translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels. Quillon opens pictures of up to %3 pixels on each side.</source>
        <translation>Das Bild hat %1 × %2 Pixel. Quillon öffnet Bilder mit bis zu %3 Pixeln je Seite.</translation>
    </message>
    <message>
        <source>The picture is %1 x %2 pixels and needs about %3 MB of memory, more than the %4 MB this computer can spare now. Close other programs and try again, or open a smaller picture.</source>
        <translation>Das Bild hat %1 × %2 Pixel und braucht etwa %3 MB Speicher, mehr als die %4 MB, die dieser Computer jetzt erübrigen kann. Schließen Sie andere Programme und versuchen Sie es erneut, oder öffnen Sie ein kleineres Bild.</translation>
    </message>
    <message>
        <source>There is not enough memory to open a picture of %1 x %2 pixels.</source>
        <translation>Zum Öffnen eines Bildes mit %1 × %2 Pixeln reicht der Speicher nicht aus.</translation>
    </message>
    <message>
        <source>The %1 file is damaged.</source>
        <translation>Die %1-Datei ist beschädigt.</translation>
    </message>
    <message>
        <source>The %1 file is damaged: %2</source>
        <translation>Die %1-Datei ist beschädigt: %2</translation>
    </message>
    <message>
        <source>The file is named as a %1 picture (.%2) but holds a %3 picture. Rename it to .%4 and open it again.</source>
        <translation>Die Datei ist als %1-Bild (.%2) benannt, enthält aber ein %3-Bild. Benennen Sie sie in .%4 um und öffnen Sie sie erneut.</translation>
    </message>
    <message>
        <source>Quillon cannot read this kind of file. Open a JPG, GIF or BMP picture (PNG, TIFF, WebP and ICO pictures open too).</source>
        <translation>Quillon kann diese Art von Datei nicht lesen. Öffnen Sie ein JPG-, GIF- oder BMP-Bild (PNG-, TIFF-, WebP- und ICO-Bilder lassen sich ebenfalls öffnen).</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>Die Datei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Not a picture file.</source>
        <translation>Keine Bilddatei.</translation>
    </message>
    <message>
        <source>The picture&apos;s size cannot be read.</source>
        <translation>Die Größe des Bildes kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>No preview for pictures of more than 20 megapixels of this kind.</source>
        <translation>Keine Vorschau für Bilder dieser Art mit mehr als 20 Megapixeln.</translation>
    </message>
    <message>
        <source>%1 x %2 pixels, %3</source>
        <translation>%1 × %2 Pixel, %3</translation>
    </message>
    <message>
        <source>The JPEG picture could not be made: %1.</source>
        <translation>Das JPEG-Bild konnte nicht erzeugt werden: %1.</translation>
    </message>
    <message>
        <source>A JPEG picture can be at most %1 pixels on each side; save this one as BMP.</source>
        <translation>Ein JPEG-Bild kann höchstens %1 Pixel je Seite haben; speichern Sie dieses als BMP.</translation>
    </message>
    <message>
        <source>The picture is too large for a BMP file (4 GB at most); save it as JPEG.</source>
        <translation>Das Bild ist zu groß für eine BMP-Datei (höchstens 4 GB); speichern Sie es als JPEG.</translation>
    </message>
    <message>
        <source>There is not enough memory to make the GIF palette.</source>
        <translation>Zum Erstellen der GIF-Palette reicht der Speicher nicht aus.</translation>
    </message>
    <message>
        <source>The colours of the picture could not be reduced for GIF.</source>
        <translation>Die Farben des Bildes konnten für GIF nicht reduziert werden.</translation>
    </message>
    <message>
        <source>Too many colours must be kept exactly for a GIF palette.</source>
        <translation>Zu viele Farben müssen exakt erhalten bleiben für eine GIF-Palette.</translation>
    </message>
    <message>
        <source>The GIF picture could not be written: %1.</source>
        <translation>Das GIF-Bild konnte nicht geschrieben werden: %1.</translation>
    </message>
    <message>
        <source>A GIF picture can be at most 65535 pixels on each side; save this one as BMP.</source>
        <translation>Ein GIF-Bild kann höchstens 65535 Pixel je Seite haben; speichern Sie dieses als BMP.</translation>
    </message>
    <message>
        <source>There is not enough memory to write the GIF picture.</source>
        <translation>Zum Schreiben des GIF-Bildes reicht der Speicher nicht aus.</translation>
    </message>
    <message>
        <source>There is no picture to save.</source>
        <translation>Es gibt kein Bild zum Speichern.</translation>
    </message>
    <message>
        <source>There is not enough memory to save the picture.</source>
        <translation>Zum Speichern des Bildes reicht der Speicher nicht aus.</translation>
    </message>
    <message>
        <source>There is not enough memory to copy the picture.</source>
        <translation>Zum Kopieren des Bildes reicht der Speicher nicht aus.</translation>
    </message>
    <message>
        <source>There is no picture to copy.</source>
        <translation>Es gibt kein Bild zum Kopieren.</translation>
    </message>
    <message>
        <source>Copying picture...</source>
        <translation>Bild wird kopiert...</translation>
    </message>
    <message>
        <source>The picture was not saved: the save was cancelled.</source>
        <translation>Das Bild wurde nicht gespeichert: Das Speichern wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Saving picture...</source>
        <translation>Bild wird gespeichert...</translation>
    </message>
</context>
<context>
    <name>qln::Document</name>
    <message>
        <source>Pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Points: %1</source>
        <translation>Punkte: %1</translation>
    </message>
    <message>
        <source>Distance: </source>
        <translation>Abstand: </translation>
    </message>
    <message>
        <source>Radius: </source>
        <translation>Radius: </translation>
    </message>
    <message>
        <source>Points: </source>
        <translation>Punkte: </translation>
    </message>
</context>
<context>
    <name>qln::Extract</name>
    <message>
        <source>The extraction module could not be loaded: %1</source>
        <translation>Das Erkennungsmodul konnte nicht geladen werden: %1</translation>
    </message>
</context>
<context>
    <name>qln::FileKinds</name>
    <message>
        <source>No chart axes are applied.</source>
        <translation>Es sind keine Diagrammachsen festgelegt.</translation>
    </message>
    <message>
        <source>Text File (space delimted) (*.txt)</source>
        <translation>Textdatei (durch Leerzeichen getrennt) (*.txt)</translation>
    </message>
    <message>
        <source>Text File (comma delimited) (*.txt)</source>
        <translation>Textdatei (durch Kommas getrennt) (*.txt)</translation>
    </message>
    <message>
        <source>Text File (tab delimited) (*.txt)</source>
        <translation>Textdatei (durch Tabulatoren getrennt) (*.txt)</translation>
    </message>
    <message>
        <source>AutoCad DXF File (*.dxf)</source>
        <translation>AutoCAD-DXF-Datei (*.dxf)</translation>
    </message>
    <message>
        <source>Chart values, comma separated (*.csv)</source>
        <translation>Diagrammwerte, durch Kommas getrennt (*.csv)</translation>
    </message>
    <message>
        <source>Chart values, tab separated (*.txt)</source>
        <translation>Diagrammwerte, durch Tabulatoren getrennt (*.txt)</translation>
    </message>
    <message>
        <source>JPG Image (*.jpg)</source>
        <translation>JPG-Bild (*.jpg)</translation>
    </message>
    <message>
        <source>JPG Image Files (*.jpg)</source>
        <translation>JPG-Bilddateien (*.jpg)</translation>
    </message>
    <message>
        <source>JPEG Image Files (*.jpeg)</source>
        <translation>JPEG-Bilddateien (*.jpeg)</translation>
    </message>
    <message>
        <source>BMP Image (*.bmp)</source>
        <translation>BMP-Bild (*.bmp)</translation>
    </message>
    <message>
        <source>Bitmap Image Files (*.bmp)</source>
        <translation>Bitmap-Bilddateien (*.bmp)</translation>
    </message>
    <message>
        <source>GIF Image (*.gif)</source>
        <translation>GIF-Bild (*.gif)</translation>
    </message>
    <message>
        <source>GIF Image Files (*.gif)</source>
        <translation>GIF-Bilddateien (*.gif)</translation>
    </message>
    <message>
        <source>All Image Files (%1)</source>
        <translation>Alle Bilddateien (%1)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>All pictures and projects (%1)</source>
        <translation>Alle Bilder und Projekte (%1)</translation>
    </message>
    <message>
        <source>Quillon projects (*.qlnproj)</source>
        <translation>Quillon-Projekte (*.qlnproj)</translation>
    </message>
</context>
<context>
    <name>qln::OpenPictureDialog</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
</context>
<context>
    <name>qln::Perspective</name>
    <message>
        <source>Points %1, %2 and %3 lie on one line: record four points of which no three are in a line, such as the corners of the plot.</source>
        <translation>Die Punkte %1, %2 und %3 liegen auf einer Linie: Erfassen Sie vier Punkte, von denen keine drei auf einer Linie liegen, etwa die Ecken des Diagramms.</translation>
    </message>
    <message>
        <source>The values of points %1, %2 and %3 lie on one line of the chart: give four points of which no three are in a line.</source>
        <translation>Die Werte der Punkte %1, %2 und %3 liegen auf einer Linie des Diagramms: Geben Sie vier Punkte an, von denen keine drei auf einer Linie liegen.</translation>
    </message>
    <message>
        <source>The values do not fit the points&apos; places on the picture: check that each point has its own x and y values.</source>
        <translation>Die Werte passen nicht zur Lage der Punkte im Bild: Prüfen Sie, ob jeder Punkt seinen eigenen x- und y-Wert hat.</translation>
    </message>
    <message>
        <source>A value is too large to calculate with.</source>
        <translation>Ein Wert ist zu groß, um damit zu rechnen.</translation>
    </message>
    <message>
        <source>A logarithmic X axis needs x values above 0.</source>
        <translation>Eine logarithmische X-Achse braucht x-Werte über 0.</translation>
    </message>
    <message>
        <source>A logarithmic Y axis needs y values above 0.</source>
        <translation>Eine logarithmische Y-Achse braucht y-Werte über 0.</translation>
    </message>
</context>
<context>
    <name>qln::PixelMagnifier</name>
    <message>
        <source>X: %1  Y: %2</source>
        <translation>X: %1  Y: %2</translation>
    </message>
</context>
<context>
    <name>qln::PointListModel</name>
    <message>
        <source>Series</source>
        <translation>Reihe</translation>
    </message>
</context>
<context>
    <name>qln::Polar</name>
    <message>
        <source>The point at a known radius is the centre: record it away from the centre.</source>
        <translation>Der Punkt mit bekanntem Radius ist der Mittelpunkt: Erfassen Sie ihn abseits des Mittelpunkts.</translation>
    </message>
    <message>
        <source>The point at a known angle is the centre: record it away from the centre.</source>
        <translation>Der Punkt mit bekanntem Winkel ist der Mittelpunkt: Erfassen Sie ihn abseits des Mittelpunkts.</translation>
    </message>
    <message>
        <source>The point at a known angle lies on the zero-angle ray, yet its angle is not zero.</source>
        <translation>Der Punkt mit bekanntem Winkel liegt auf dem Strahl des Winkels null, sein Winkel ist aber nicht null.</translation>
    </message>
    <message>
        <source>The centre and the point at a known radius have the same radius.</source>
        <translation>Der Mittelpunkt und der Punkt mit bekanntem Radius haben denselben Radius.</translation>
    </message>
    <message>
        <source>A logarithmic radius needs radii above 0, at the centre too.</source>
        <translation>Ein logarithmischer Radius braucht Radien über 0, auch im Mittelpunkt.</translation>
    </message>
    <message>
        <source>A value is too large to calculate with.</source>
        <translation>Ein Wert ist zu groß, um damit zu rechnen.</translation>
    </message>
</context>
<context>
    <name>qln::Print</name>
    <message>
        <source>Quillon&apos;s printing could not be loaded: %1</source>
        <translation>Quillons Druckmodul konnte nicht geladen werden: %1</translation>
    </message>
</context>
<context>
    <name>qln::Profile</name>
    <message>
        <source>The file is larger than %1 MB: only its first %1 MB were read.</source>
        <translation>Die Datei ist größer als %1 MB: Nur ihre ersten %1 MB wurden gelesen.</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>die Datei ist schreibgeschützt</translation>
    </message>
</context>
<context>
    <name>qln::Project</name>
    <message>
        <source>The project file is damaged (a part is missing).</source>
        <translation>Die Projektdatei ist beschädigt (ein Teil fehlt).</translation>
    </message>
    <message>
        <source>The project file is damaged (a text out of range).</source>
        <translation>Die Projektdatei ist beschädigt (ein Text außerhalb des Bereichs).</translation>
    </message>
    <message>
        <source>The project file is damaged (a number out of range).</source>
        <translation>Die Projektdatei ist beschädigt (eine Zahl außerhalb des Bereichs).</translation>
    </message>
    <message>
        <source>The project file is damaged (the point columns differ).</source>
        <translation>Die Projektdatei ist beschädigt (die Punktspalten sind verschieden lang).</translation>
    </message>
    <message>
        <source>The project file is damaged (no valid JSON).</source>
        <translation>Die Projektdatei ist beschädigt (kein gültiges JSON).</translation>
    </message>
    <message>
        <source>This is not a Quillon project.</source>
        <translation>Dies ist kein Quillon-Projekt.</translation>
    </message>
    <message>
        <source>The project file is damaged (no version).</source>
        <translation>Die Projektdatei ist beschädigt (keine Version).</translation>
    </message>
    <message>
        <source>This project was written by a newer Quillon (version %1).</source>
        <translation>Dieses Projekt wurde von einem neueren Quillon geschrieben (Version %1).</translation>
    </message>
    <message>
        <source>The project file is damaged (an unknown picture source).</source>
        <translation>Die Projektdatei ist beschädigt (eine unbekannte Bildquelle).</translation>
    </message>
    <message>
        <source>The project file is damaged (the series are out of range).</source>
        <translation>Die Projektdatei ist beschädigt (die Reihen sind außerhalb des Bereichs).</translation>
    </message>
    <message>
        <source>The project file is damaged (a point of no series).</source>
        <translation>Die Projektdatei ist beschädigt (ein Punkt ohne Reihe).</translation>
    </message>
    <message>
        <source>The project file is damaged (the chart axes cannot be used).</source>
        <translation>Die Projektdatei ist beschädigt (die Diagrammachsen sind unbrauchbar).</translation>
    </message>
    <message>
        <source>The project file is damaged (project.json cannot be unpacked).</source>
        <translation>Die Projektdatei ist beschädigt (project.json lässt sich nicht entpacken).</translation>
    </message>
    <message>
        <source>The project file is damaged (the picture cannot be unpacked).</source>
        <translation>Die Projektdatei ist beschädigt (das Bild lässt sich nicht entpacken).</translation>
    </message>
    <message>
        <source>The project file is damaged (the picture&apos;s size differs).</source>
        <translation>Die Projektdatei ist beschädigt (die Größe des Bildes weicht ab).</translation>
    </message>
    <message>
        <source>The project file is damaged (no ZIP archive).</source>
        <translation>Die Projektdatei ist beschädigt (kein ZIP-Archiv).</translation>
    </message>
    <message>
        <source>The project has no chart axes, so it has no chart values.</source>
        <translation>Das Projekt hat keine Diagrammachsen und daher keine Diagrammwerte.</translation>
    </message>
</context>
<context>
    <name>qln::Recovery</name>
    <message>
        <source>the blank page</source>
        <translation>der leeren Seite</translation>
    </message>
    <message>
        <source>the pasted picture</source>
        <translation>dem eingefügten Bild</translation>
    </message>
    <message>
        <source>The picture kept with the points is missing or damaged</source>
        <translation>Das mit den Punkten aufbewahrte Bild fehlt oder ist beschädigt</translation>
    </message>
    <message>
        <source>%1 is gone</source>
        <translation>%1 ist nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>%1 has changed since</source>
        <translation>%1 hat sich inzwischen geändert</translation>
    </message>
    <message>
        <source>%1 could not be read again</source>
        <translation>%1 konnte nicht erneut gelesen werden</translation>
    </message>
    <message>
        <source>%1 is %2 x %3 pixels and needs about %4 MB of memory, more than the %5 MB this computer can spare now</source>
        <translation>%1 hat %2 x %3 Pixel und braucht etwa %4 MB Speicher, mehr als die %5 MB, die dieser Computer jetzt übrig hat</translation>
    </message>
    <message>
        <source>The picture kept with the points</source>
        <translation>Das mit den Punkten aufbewahrte Bild</translation>
    </message>
    <message>
        <source>There is not enough memory for the %1 x %2 pixels of the picture kept with the points</source>
        <translation>Für die %1 x %2 Pixel des mit den Punkten aufbewahrten Bildes reicht der Speicher nicht</translation>
    </message>
    <message>
        <source>%1 is a folder now, not the picture</source>
        <translation>%1 ist jetzt ein Ordner, nicht mehr das Bild</translation>
    </message>
    <message>
        <source>%1 is a named pipe now, not the picture</source>
        <translation>%1 ist jetzt eine benannte Pipe, nicht mehr das Bild</translation>
    </message>
    <message>
        <source>%1 is a socket now, not the picture</source>
        <translation>%1 ist jetzt ein Socket, nicht mehr das Bild</translation>
    </message>
    <message>
        <source>%1 is a device now, not the picture</source>
        <translation>%1 ist jetzt ein Gerät, nicht mehr das Bild</translation>
    </message>
    <message>
        <source>%1 cannot be reached</source>
        <translation>%1 ist nicht erreichbar</translation>
    </message>
    <message>
        <source>%1 needs more memory than this computer can spare now</source>
        <translation>%1 braucht mehr Speicher, als dieser Computer jetzt übrig hat</translation>
    </message>
</context>
<context>
    <name>qln::RecoveryStore</name>
    <message>
        <source>the folder %1 could not be made</source>
        <translation>der Ordner %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>the lock file could not be made</source>
        <translation>die Sperrdatei konnte nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>qln::RegularFile</name>
    <message>
        <source>The file could not be opened: %1.</source>
        <translation>Die Datei konnte nicht geöffnet werden: %1.</translation>
    </message>
    <message>
        <source>This is a folder, not a file.</source>
        <translation>Dies ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>This is a named pipe, not a file: Quillon opens only ordinary files.</source>
        <translation>Dies ist eine benannte Pipe, keine Datei: Quillon öffnet nur gewöhnliche Dateien.</translation>
    </message>
    <message>
        <source>This is a socket, not a file: Quillon opens only ordinary files.</source>
        <translation>Dies ist ein Socket, keine Datei: Quillon öffnet nur gewöhnliche Dateien.</translation>
    </message>
    <message>
        <source>This is a device, not a file: Quillon opens only ordinary files.</source>
        <translation>Dies ist ein Gerät, keine Datei: Quillon öffnet nur gewöhnliche Dateien.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>The file is larger than %1 bytes.</source>
        <translation>Die Datei ist größer als %1 Byte.</translation>
    </message>
    <message>
        <source>The file could not be read: %1.</source>
        <translation>Die Datei konnte nicht gelesen werden: %1.</translation>
    </message>
</context>
<context>
    <name>qln::SafeSaveFile</name>
    <message>
        <source>the file system took no more bytes</source>
        <translation>das Dateisystem nahm keine weiteren Bytes an</translation>
    </message>
    <message>
        <source>the file was not open</source>
        <translation>die Datei war nicht geöffnet</translation>
    </message>
    <message>
        <source>the new file could not replace the old one</source>
        <translation>die neue Datei konnte die alte nicht ersetzen</translation>
    </message>
    <message>
        <source>the save was cancelled</source>
        <translation>das Speichern wurde abgebrochen</translation>
    </message>
    <message>
        <source>the file could not be written</source>
        <translation>die Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>; the file was written in place and its old contents are lost</source>
        <translation>; die Datei wurde an Ort und Stelle geschrieben, ihr alter Inhalt ist verloren</translation>
    </message>
    <message>
        <source>; the file was written in place and its old contents could not be put back</source>
        <translation>; die Datei wurde an Ort und Stelle geschrieben, ihr alter Inhalt konnte nicht wiederhergestellt werden</translation>
    </message>
</context>
<context>
    <name>qln::Series</name>
    <message>
        <source>Series %1</source>
        <translation>Reihe %1</translation>
    </message>
</context>
<context>
    <name>qln::TimeAxis</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 d</source>
        <translation>%1 d</translation>
    </message>
</context>
<context>
    <name>qln::UserDialogs</name>
    <message>
        <source>&amp;Embed the picture</source>
        <translation>Bild &amp;einbetten</translation>
    </message>
    <message>
        <source>Keep the picture&apos;s pixels inside the project, so it opens without the picture file</source>
        <translation>Die Pixel des Bildes im Projekt behalten, damit es sich ohne die Bilddatei öffnen lässt</translation>
    </message>
</context>
</TS>
