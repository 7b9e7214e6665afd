<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ReadROMThread</name>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>WSC デバイスが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化に失敗しました。</translation>
    </message>
    <message>
        <source>Start dumping,please wait</source>
        <translation>ダンプを開始します。お待ちください</translation>
    </message>
    <message>
        <source>Dump finished, time : </source>
        <translation>ダンプ完了、所要時間：</translation>
    </message>
    <message>
        <source>S</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Error dump size.</source>
        <translation>ダンプサイズが正しくありません。</translation>
    </message>
    <message>
        <source>Can not create the output file.</source>
        <translation>出力ファイルを作成できません。</translation>
    </message>
    <message>
        <source>Lost the connection to the device.</source>
        <translation>デバイスとの接続が切れました。</translation>
    </message>
    <message>
        <source>Can not write the output file. Is the disk full?</source>
        <translation>出力ファイルに書き込めません。ディスクの空きはありますか？</translation>
    </message>
    <message>
        <source>The device is in use by another program.</source>
        <translation>デバイスは別のプログラムが使用中です。</translation>
    </message>
    <message>
        <source>Incomplete file kept: %1 (%2 of %3 banks read).</source>
        <translation>不完全なファイルを残しました：%1（%3 バンク中 %2 バンクを読み込み済み）。</translation>
    </message>
</context>
<context>
    <name>ReadRamThread</name>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>WSC デバイスが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化に失敗しました。</translation>
    </message>
    <message>
        <source>Error save size.</source>
        <translation>セーブ容量が正しくありません。</translation>
    </message>
    <message>
        <source>Not support.</source>
        <translation>このセーブ形式には対応していません。</translation>
    </message>
    <message>
        <source>Start reading,please wait</source>
        <translation>読み込みを開始します。お待ちください</translation>
    </message>
    <message>
        <source>Read finished, time : </source>
        <translation>読み込み完了、所要時間：</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ミリ秒</translation>
    </message>
    <message>
        <source>Can not create the output file.</source>
        <translation>出力ファイルを作成できません。</translation>
    </message>
    <message>
        <source>Lost the connection to the device.</source>
        <translation>デバイスとの接続が切れました。</translation>
    </message>
    <message>
        <source>Can not write the output file. Is the disk full?</source>
        <translation>出力ファイルに書き込めません。ディスクの空きはありますか？</translation>
    </message>
    <message>
        <source>The device is in use by another program.</source>
        <translation>デバイスは別のプログラムが使用中です。</translation>
    </message>
    <message>
        <source>Incomplete file kept: %1 (%2 of %3 banks read).</source>
        <translation>不完全なファイルを残しました：%1（%3 バンク中 %2 バンクを読み込み済み）。</translation>
    </message>
</context>
<context>
    <name>SettingWSC</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>ROM SIZE:</source>
        <translation>ROM 容量：</translation>
    </message>
    <message>
        <source>RAM TYPE:</source>
        <translation>RAM 種別：</translation>
    </message>
    <message>
        <source>RAM SIZE:</source>
        <translation>RAM 容量：</translation>
    </message>
    <message>
        <source>BURN TYPE:</source>
        <translation>書き込みモード：</translation>
    </message>
    <message>
        <source>Verify the data after writing</source>
        <translation>書き込み後にデータを検証する</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>なし</translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>About</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Kovra Cartridge Driver/Dumper</source>
        <translation>Kovra カートリッジ ドライバー/ダンパー</translation>
    </message>
    <message>
        <source>Wonderswan Cartridge Dumper</source>
        <translation>ワンダースワン カートリッジ ダンパー</translation>
    </message>
    <message>
        <source>Web site: &lt;a href=&quot;https://cartkit.github.io/&quot;&gt;https://cartkit.github.io/&lt;/a&gt;</source>
        <translation>ウェブサイト：&lt;a href=&quot;https://cartkit.github.io/&quot;&gt;https://cartkit.github.io/&lt;/a&gt;</translation>
    </message>
    <message>
        <source>This program and device, called set, enables to:
- make game backups from owned cartridges and play them on PC,
- transfer game saves between cartridge and PC,
- test written by yourself games directly on console 
  (rewritable cartridge required).
</source>
        <translation>このプログラムと専用デバイスで、次のことができます：
- お持ちのカートリッジのゲームをバックアップして PC で遊ぶ
- カートリッジと PC の間でセーブデータを転送する
- 自作のゲームを実機で直接テストする 
  （書き換え可能なカートリッジが必要です）
</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>Kovra Driver 1.0 build - </source>
        <translation>Kovra ドライバー 1.0 ビルド - </translation>
    </message>
    <message>
        <source>WSC</source>
        <translation>WSC</translation>
    </message>
    <message>
        <source>About</source>
        <translation>情報</translation>
    </message>
</context>
<context>
    <name>TabWSC</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Dump</source>
        <translation>ダンプ</translation>
    </message>
    <message>
        <source>Read RAM</source>
        <translation>RAM 読み込み</translation>
    </message>
    <message>
        <source>FLASH</source>
        <translation>フラッシュ書き込み</translation>
    </message>
    <message>
        <source>Write RAM</source>
        <translation>RAM 書き込み</translation>
    </message>
    <message>
        <source>Show cartridge information!</source>
        <translation>カートリッジの情報を表示します！</translation>
    </message>
    <message>
        <source>Dump ROM from cartridge!</source>
        <translation>カートリッジから ROM をダンプします！</translation>
    </message>
    <message>
        <source>Read SRAM from cartridge!</source>
        <translation>カートリッジから SRAM を読み込みます！</translation>
    </message>
    <message>
        <source>Flash ROM to a writeable cartridge!</source>
        <translation>書き換え可能なカートリッジに ROM を書き込みます！</translation>
    </message>
    <message>
        <source>Write SRAM to cartridge!</source>
        <translation>カートリッジに SRAM を書き込みます！</translation>
    </message>
    <message>
        <source>Kovra Driver Series for WS/WSC 1.0 started.</source>
        <translation>Kovra WS/WSC ドライバー 1.0 を起動しました。</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;操作に失敗しました。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功しました！</translation>
    </message>
    <message>
        <source>Read ROM to...</source>
        <translation>ROM の保存先...</translation>
    </message>
    <message>
        <source>WS/WSC Rom (*.ws *.wsc)</source>
        <translation>WS/WSC ROM (*.ws *.wsc)</translation>
    </message>
    <message>
        <source>Reading data from ROM to file:</source>
        <translation>ROM のデータをファイルに読み込んでいます：</translation>
    </message>
    <message>
        <source>Read SRAM to...</source>
        <translation>SRAM の保存先...</translation>
    </message>
    <message>
        <source>WS/WSC Save (*.sav)</source>
        <translation>WS/WSC セーブデータ (*.sav)</translation>
    </message>
    <message>
        <source>Reading save to file:</source>
        <translation>セーブデータをファイルに読み込んでいます：</translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation>セーブファイルを選択してください。</translation>
    </message>
    <message>
        <source>WS/WSC Save Files (*.sav)</source>
        <translation>WS/WSC セーブファイル (*.sav)</translation>
    </message>
    <message>
        <source>Writing save to cartridge from file:</source>
        <translation>ファイルからカートリッジにセーブデータを書き込んでいます：</translation>
    </message>
    <message>
        <source>Get ROM File.</source>
        <translation>ROM ファイルを選択してください。</translation>
    </message>
    <message>
        <source>WS/WSC ROM Files (*.ws *.wsc)</source>
        <translation>WS/WSC ROM ファイル (*.ws *.wsc)</translation>
    </message>
    <message>
        <source>Writing rom to cartridge from file:</source>
        <translation>ファイルからカートリッジに ROM を書き込んでいます：</translation>
    </message>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>WSC デバイスが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化に失敗しました。</translation>
    </message>
    <message>
        <source><byte value="xd"/>
--Flash cart information--</source>
        <translation><byte value="xd"/>
--フラッシュカートリッジ情報--</translation>
    </message>
    <message>
        <source>FLASH SIZE: </source>
        <translation>フラッシュ容量：</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>FLASH TYPE: LOW SPEED</source>
        <translation>フラッシュ種別：低速</translation>
    </message>
    <message>
        <source>FLASH TYPE: HIGH SPEED</source>
        <translation>フラッシュ種別：高速</translation>
    </message>
    <message>
        <source>FLASH TYPE: FAST SPEED</source>
        <translation>フラッシュ種別：超高速</translation>
    </message>
    <message>
        <source>Unknow FLASH SIZE: </source>
        <translation>不明なフラッシュチップ、ID：</translation>
    </message>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>Can not detect cartridge infomation.</source>
        <translation>カートリッジ情報を検出できません。コード：</translation>
    </message>
    <message>
        <source><byte value="xd"/>
--Game information--</source>
        <translation><byte value="xd"/>
--ゲーム情報--</translation>
    </message>
    <message>
        <source>ROM SIZE: </source>
        <translation>ROM 容量：</translation>
    </message>
    <message>
        <source>RAM SIZE: </source>
        <translation>RAM 容量：</translation>
    </message>
    <message>
        <source>B</source>
        <translation> バイト</translation>
    </message>
    <message>
        <source>RAM TYPE: </source>
        <translation>RAM 種別：</translation>
    </message>
    <message>
        <source>The device is in use by another program.</source>
        <translation>デバイスは別のプログラムが使用中です。</translation>
    </message>
</context>
<context>
    <name>WriteFlashThread</name>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>WSC デバイスが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化に失敗しました。</translation>
    </message>
    <message>
        <source>Error file size.</source>
        <translation>ファイルサイズが正しくありません。</translation>
    </message>
    <message>
        <source>Can not flash rewriteable wsc cartridge.</source>
        <translation>書き換え可能な WSC カートリッジが見つからないため、書き込めません。</translation>
    </message>
    <message>
        <source>Time out. connection is not good.</source>
        <translation>タイムアウトしました。接続が不安定です。</translation>
    </message>
    <message>
        <source>Time out! Please try stable burn/flash mode!</source>
        <translation>タイムアウトしました！STABLE（安定）書き込みモードをお試しください！</translation>
    </message>
    <message>
        <source>Eraseing rewriteable cartridge, please wait.</source>
        <translation>書き換え可能なカートリッジを消去しています。お待ちください。</translation>
    </message>
    <message>
        <source>Eraseing finished, time : </source>
        <translation>消去完了、所要時間：</translation>
    </message>
    <message>
        <source>S</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Start flashing,please wait</source>
        <translation>フラッシュ書き込みを開始します。お待ちください</translation>
    </message>
    <message>
        <source>Flashing finished, time : </source>
        <translation>フラッシュ書き込み完了、所要時間：</translation>
    </message>
    <message>
        <source>Start checking,please wait</source>
        <translation>検証を開始します。お待ちください</translation>
    </message>
    <message>
        <source>Check error, bolock  :</source>
        <translation>検証エラー、オフセット：</translation>
    </message>
    <message>
        <source>The image is larger than the flash chip.</source>
        <translation>イメージがフラッシュチップの容量より大きいです。</translation>
    </message>
    <message>
        <source>Can not read the input file.</source>
        <translation>入力ファイルを読み込めません。</translation>
    </message>
    <message>
        <source>Lost the connection to the device.</source>
        <translation>デバイスとの接続が切れました。</translation>
    </message>
    <message>
        <source>The device is in use by another program.</source>
        <translation>デバイスは別のプログラムが使用中です。</translation>
    </message>
    <message>
        <source>The chip may be partly erased.</source>
        <translation>チップは一部消去されている可能性があります。</translation>
    </message>
    <message>
        <source>The chip was erased and now holds %1 of the %2 banks of the image.</source>
        <translation>チップは消去され、現在はイメージの %2 バンク中 %1 バンクだけが書き込まれています。</translation>
    </message>
</context>
<context>
    <name>WriteRamThread</name>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>WSC デバイスが見つかりません。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>デバイスの初期化に失敗しました。</translation>
    </message>
    <message>
        <source>Error file size.</source>
        <translation>ファイルサイズが正しくありません。</translation>
    </message>
    <message>
        <source>Start writing,please wait</source>
        <translation>書き込みを開始します。お待ちください</translation>
    </message>
    <message>
        <source>Writing finished, time : </source>
        <translation>書き込み完了、所要時間：</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ミリ秒</translation>
    </message>
    <message>
        <source>Start checking,please wait</source>
        <translation>検証を開始します。お待ちください</translation>
    </message>
    <message>
        <source>Check error, bolock  :</source>
        <translation>検証エラー、オフセット：</translation>
    </message>
    <message>
        <source>Can not read the input file.</source>
        <translation>入力ファイルを読み込めません。</translation>
    </message>
    <message>
        <source>Lost the connection to the device.</source>
        <translation>デバイスとの接続が切れました。</translation>
    </message>
    <message>
        <source>The device is in use by another program.</source>
        <translation>デバイスは別のプログラムが使用中です。</translation>
    </message>
    <message>
        <source>%1 of %2 banks of the save were written.</source>
        <translation>セーブデータの %2 バンク中 %1 バンクを書き込みました。</translation>
    </message>
</context>
</TS>
