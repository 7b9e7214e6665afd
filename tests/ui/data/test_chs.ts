<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TabDialog</name>
    <message>
        <source>Kovra Driver 1.0 build - </source>
        <translation>CHS build - </translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>Kovra Cartridge Driver/Dumper</source>
        <translation>CHS group</translation>
    </message>
    <message>
        <source>Wonderswan Cartridge Dumper</source>
        <translation>CHS title</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 The cartkit developers</source>
        <translation>CHS notice</translation>
    </message>
</context>
</TS>
