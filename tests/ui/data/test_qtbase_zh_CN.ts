<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>QT-CHS Look in:</translation>
    </message>
</context>
</TS>
