<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>TabDialog</name>
    <message>
        <source>Kovra Driver 1.0 build - </source>
        <translation>JPN build - </translation>
    </message>
</context>
</TS>
