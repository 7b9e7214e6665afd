<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>QT-JPN Look in:</translation>
    </message>
</context>
</TS>
