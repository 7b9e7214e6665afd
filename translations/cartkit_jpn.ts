<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>DatFile</name>
    <message>
        <source>the size &quot;%1&quot; of &quot;%2&quot; is not a number</source>
        <translation>「%2」のサイズ「%1」が数値ではない</translation>
    </message>
    <message>
        <source>the CRC &quot;%1&quot; of &quot;%2&quot; is not a CRC32</source>
        <translation>「%2」の CRC「%1」が CRC32 ではない</translation>
    </message>
    <message>
        <source>the SHA-1 &quot;%1&quot; of &quot;%2&quot; is not a SHA-1</source>
        <translation>「%2」の SHA-1「%1」が SHA-1 ではない</translation>
    </message>
    <message>
        <source>%1: cannot be read: %2</source>
        <translation>%1：読み込めません：%2</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>ファイルが空</translation>
    </message>
    <message>
        <source>a quoted text is not closed on its line</source>
        <translation>引用符で囲んだ文字列がその行で閉じていない</translation>
    </message>
    <message>
        <source>a block name was expected</source>
        <translation>ブロック名が必要</translation>
    </message>
    <message>
        <source>&quot;(&quot; was expected after &quot;%1&quot;</source>
        <translation>「%1」の後に「(」が必要</translation>
    </message>
    <message>
        <source>the file ends inside a block</source>
        <translation>ブロックの途中でファイルが終わっている</translation>
    </message>
    <message>
        <source>a field name was expected before &quot;(&quot;</source>
        <translation>「(」の前にフィールド名が必要</translation>
    </message>
    <message>
        <source>the field &quot;%1&quot; has no value</source>
        <translation>フィールド「%1」に値がない</translation>
    </message>
    <message>
        <source>the XML is not a &lt;datafile&gt;</source>
        <translation>この XML は &lt;datafile&gt; ではない</translation>
    </message>
    <message>
        <source>the blocks nest too deep</source>
        <translation>ブロックの入れ子が深すぎる</translation>
    </message>
    <message>
        <source>the MD5 &quot;%1&quot; of &quot;%2&quot; is not an MD5</source>
        <translation>「%2」の MD5「%1」が MD5 ではない</translation>
    </message>
    <message>
        <source>the SHA-256 &quot;%1&quot; of &quot;%2&quot; is not a SHA-256</source>
        <translation>「%2」の SHA-256「%1」が SHA-256 ではない</translation>
    </message>
    <message>
        <source>%1: %2 bytes, larger than a DAT may be (%3 bytes): not read</source>
        <extracomment>%2 the file&apos;s size, %3 the largest a DAT may be, both in bytes.</extracomment>
        <translation>%1：%2 バイトで、DAT の上限（%3 バイト）を超えています：読み込みません</translation>
    </message>
</context>
<context>
    <name>DatMatch</name>
    <message>
        <source>DAT: no match: no entry of the installed DATs has this size and CRC32</source>
        <translation>DAT：該当なし：インストール済みの DAT に、このサイズと CRC32 のエントリはありません</translation>
    </message>
    <message>
        <source>DAT: &quot;%1&quot; in %2: BAD DUMP, the DAT lists this image as a known bad dump</source>
        <translation>DAT：%2 の「%1」：不良ダンプ。DAT はこのイメージを既知の不良ダンプとしています</translation>
    </message>
    <message>
        <source>DAT: &quot;%1&quot; in %2 (status: %3)</source>
        <translation>DAT：%2 の「%1」（状態：%3）</translation>
    </message>
    <message>
        <source>DAT: &quot;%1&quot; in %2</source>
        <translation>DAT：%2 の「%1」</translation>
    </message>
    <message>
        <source>DAT skipped: %1</source>
        <translation>DAT をスキップしました：%1</translation>
    </message>
    <message>
        <source>DAT: MISMATCH: the size and CRC32 of &quot;%1&quot; in %2 agree, but its %3 does not: not the known dump</source>
        <extracomment>%3 names the hash: SHA-256, SHA-1 or MD5.</extracomment>
        <translation>DAT：不一致：%2 の「%1」とサイズと CRC32 は一致しますが、%3 が一致しません：既知のダンプではありません</translation>
    </message>
    <message>
        <source> (CRC32 only)</source>
        <extracomment>Ends a DAT line when the entry gives no hash beside the size and CRC32.</extracomment>
        <translation>（CRC32 のみで照合）</translation>
    </message>
    <message>
        <source>; &quot;%1&quot; in %2 agrees by %3 only, a weaker hash, so the stronger decides</source>
        <extracomment>Ends the MISMATCH line: %1 the game of an entry that agrees, %2 its DAT, %3 the hash it agrees on (MD5, SHA-1 or CRC32), weaker than the one that disagrees.</extracomment>
        <translation>；%2 の「%1」はより弱い %3 でのみ一致するため、強いハッシュで判定します</translation>
    </message>
</context>
<context>
    <name>DeviceAdvice</name>
    <message>
        <source>A drive that looks like the reader was found, but its firmware id does not begin with &quot;WSC&quot;: it is not the reader. Run &apos;cartkit-cli devices&apos; to see what was read.</source>
        <translation>読み書き機らしいドライブが見つかりましたが、ファームウェア ID が「WSC」で始まっていません。読み書き機ではありません。読み取った内容は &apos;cartkit-cli devices&apos; で確認できます。</translation>
    </message>
    <message>
        <source>A drive that looks like the reader was found, but no firmware id could be read from its K-DRIVER.DMP. Unplug the reader, plug it in again and retry.</source>
        <translation>読み書き機らしいドライブが見つかりましたが、その K-DRIVER.DMP からファームウェア ID を読み取れませんでした。読み書き機を抜き差ししてから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>No removable drive labelled &quot;WSC&quot; was found. Connect the reader, wait until its drive is mounted, then try again.</source>
        <translation>ラベルが「WSC」のリムーバブルドライブが見つかりません。読み書き機を接続し、ドライブがマウントされるのを待ってから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Nothing was sent to it. Try again when that program has finished with it.</source>
        <translation>デバイスには何も送っていません。そのプログラムが使い終わってから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>No device found: the device directory %1 cannot be read by this user (permission denied): run as the user who mounted it, or mount it with allow_other.</source>
        <extracomment>%1 the device directory that CARTKIT_DEVICE names.</extracomment>
        <translation>デバイスが見つかりません：デバイスディレクトリ %1 をこのユーザーは読めません（アクセス拒否）。マウントしたユーザーで実行するか、allow_other を付けてマウントしてください。</translation>
    </message>
    <message>
        <source>No device found: the device directory %1 does not exist.</source>
        <extracomment>%1 the device directory that CARTKIT_DEVICE names.</extracomment>
        <translation>デバイスが見つかりません：デバイスディレクトリ %1 は存在しません。</translation>
    </message>
    <message>
        <source>No device found: %1 is not a directory.</source>
        <extracomment>%1 the path that CARTKIT_DEVICE names.</extracomment>
        <translation>デバイスが見つかりません：%1 はディレクトリではありません。</translation>
    </message>
    <message>
        <source>No device found: %1 holds no device files (no %2): is the device mounted there?</source>
        <extracomment>%1 the device directory that CARTKIT_DEVICE names, %2 the device&apos;s status file.</extracomment>
        <translation>デバイスが見つかりません：%1 にデバイスのファイルがありません（%2 がありません）。デバイスはそこにマウントされていますか？</translation>
    </message>
    <message>
        <source>A drive that looks like the reader was found, but one of its files CMD.CMD, K-DRIVER.DMP and DUMP.ROM is not a regular file: it is not the reader. Run &apos;cartkit-cli devices&apos; to see which.</source>
        <translation>リーダーらしきドライブが見つかりましたが、そのファイル CMD.CMD、K-DRIVER.DMP、DUMP.ROM のいずれかが通常のファイルではないため、リーダーではありません。どれかは &apos;cartkit-cli devices&apos; で確認できます。</translation>
    </message>
    <message>
        <source>No device found: %1/%2 is not a regular file (a FIFO, a device or a socket), so %1 is not the device.</source>
        <extracomment>%1 the device directory that CARTKIT_DEVICE names, %2 one of its device files.</extracomment>
        <translation>デバイスが見つかりません：%1/%2 は通常のファイルではない（FIFO、デバイスまたはソケット）ため、%1 はデバイスではありません。</translation>
    </message>
</context>
<context>
    <name>EmulatorSave</name>
    <message>
        <source>%1 cannot be read as a ROM image.</source>
        <translation>%1 を ROM イメージとして読み込めません。</translation>
    </message>
    <message>
        <source>%1 holds less than one 64 KiB bank: it is not a ROM image.</source>
        <translation>%1 は 64 KiB のバンク 1 つに満たないため、ROM イメージではありません。</translation>
    </message>
    <message>
        <source>The header of %1 declares no SRAM save (save type code %2).</source>
        <translation>%1 のヘッダーは SRAM セーブを宣言していません（セーブ種別コード %2）。</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 を読み込めません。</translation>
    </message>
    <message>
        <source>%1 is empty.</source>
        <translation>%1 は空です。</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 は通常のファイルではありません。</translation>
    </message>
    <message>
        <source>The folder of %1 does not exist.</source>
        <translation>%1 のフォルダーが存在しません。</translation>
    </message>
    <message>
        <source>%1 could not be kept in the save vault, so it was not replaced.</source>
        <translation>%1 をセーブ保管庫に保管できなかったため、置き換えませんでした。</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>%1 を書き込めませんでした。</translation>
    </message>
</context>
<context>
    <name>ImageDigest</name>
    <message>
        <source>OK</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>MISMATCH (stored 0x%1, computed 0x%2)</source>
        <translation>不一致（記録値 0x%1、計算値 0x%2）</translation>
    </message>
    <message>
        <source>the dump is smaller than the header&apos;s ROM size: %1 of %2 bytes</source>
        <translation>ダンプがヘッダーの ROM サイズより小さい：%2 バイト中 %1 バイト</translation>
    </message>
    <message>
        <source>the dump is larger than the header&apos;s ROM size and not whole 64 KiB banks</source>
        <translation>ダンプがヘッダーの ROM サイズより大きく、64 KiB バンク単位ではない</translation>
    </message>
    <message>
        <source>the header states no ROM size</source>
        <translation>ヘッダーに ROM サイズがない</translation>
    </message>
    <message>
        <source>not checked (%1)</source>
        <translation>未検査（%1）</translation>
    </message>
    <message>
        <source>SHA-1: %1</source>
        <translation>SHA-1：%1</translation>
    </message>
    <message>
        <source>Header checksum: %1</source>
        <translation>ヘッダーチェックサム：%1</translation>
    </message>
    <message>
        <source>Size: %1 bytes</source>
        <translation>サイズ：%1 バイト</translation>
    </message>
    <message>
        <source>CRC32: %1</source>
        <translation>CRC32：%1</translation>
    </message>
    <message>
        <source>SHA-256: %1</source>
        <translation>SHA-256：%1</translation>
    </message>
    <message>
        <source>not a cartridge image: every byte of its header is 0x00</source>
        <translation>カートリッジのイメージではありません：ヘッダーのすべてのバイトが 0x00 です</translation>
    </message>
    <message>
        <source>not a cartridge image: every byte of its header is 0xFF</source>
        <translation>カートリッジのイメージではありません：ヘッダーのすべてのバイトが 0xFF です</translation>
    </message>
    <message>
        <source>Overdump: %1.</source>
        <extracomment>%1 says the period, as &quot;the image repeats every 1 MiB: ...&quot;.</extracomment>
        <translation>オーバーダンプ：%1。</translation>
    </message>
    <message>
        <source>The header states %1 bytes; the dump holds %2, and what lies past the ROM does not repeat it.</source>
        <translation>ヘッダーの記載は %1 バイト、ダンプは %2 バイトで、ROM より後ろの部分は ROM の繰り返しではありません。</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <source>the image repeats every %1: the ROM is %1; the rest are mirrors</source>
        <translation>イメージは %1 ごとに繰り返しています。ROM は %1 で、残りはミラーです</translation>
    </message>
</context>
<context>
    <name>JobThread</name>
    <message>
        <source>The first read is kept as %1; %2 was not changed.</source>
        <extracomment>%1 is the kept file, %2 the file name chosen for the dump or save.</extracomment>
        <translation>1 回目の読み出し結果を %1 として残しました。%2 は変更していません。</translation>
    </message>
    <message>
        <source>Not confirmed: the whole first read is kept as %1; %2 was not changed.</source>
        <extracomment>%1 is the kept file, %2 the file name chosen for the dump or save.</extracomment>
        <translation>未確認：1 回目の読み出し結果全体を %1 として残しました。%2 は変更していません。</translation>
    </message>
    <message>
        <source>Incomplete file kept: %1 (%2 of %3 banks read).</source>
        <translation>不完全なファイルを残しました：%1（%3 バンク中 %2 バンクを読み出し済み）。</translation>
    </message>
    <message>
        <source>Removed %1, an incomplete copy from an earlier run.</source>
        <translation>以前の実行で残った不完全なコピー %1 を削除しました。</translation>
    </message>
    <message>
        <source>Removed %1, left by an earlier run that was stopped.</source>
        <extracomment>%1 is a temporary file that a killed program could not remove.</extracomment>
        <translation>%1 を削除しました（以前に中断された実行が残したものです）。</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>ファイル名が長すぎます</translation>
    </message>
    <message>
        <source>Can not create the output file.</source>
        <translation>出力ファイルを作成できません。</translation>
    </message>
    <message>
        <source>The device is in use by another program.</source>
        <translation>デバイスは別のプログラムが使用中です。</translation>
    </message>
    <message>
        <source>Lost the connection to the device.</source>
        <translation>デバイスとの接続が切れました。</translation>
    </message>
    <message>
        <source>Can not read the input file.</source>
        <translation>入力ファイルを読み込めません。</translation>
    </message>
    <message>
        <source>Can not write the output file. Is the disk full?</source>
        <translation>出力ファイルに書き込めません。ディスクの空き容量を確認してください。</translation>
    </message>
    <message>
        <source>UNSTABLE: banks %1 read differently (first difference at %2); clean the contacts and dump again.</source>
        <translation>不安定：バンク %1 の読み出し結果が一致しません（最初の相違は %2）。端子を清掃してからダンプし直してください。</translation>
    </message>
    <message>
        <source>UNSTABLE: banks %1 read differently; clean the contacts and dump again.</source>
        <translation>不安定：バンク %1 の読み出し結果が一致しません。端子を清掃してからダンプし直してください。</translation>
    </message>
    <message>
        <source>%1 is on the cartridge reader itself; copy it to your computer first.</source>
        <extracomment>%1 is the file chosen; the cartridge reader shows itself as a drive.</extracomment>
        <translation>%1 はカートリッジリーダー自体の上にあります。先にコンピューターへコピーしてください。</translation>
    </message>
    <message>
        <source>%1 is on the cartridge reader itself; choose a file on your computer.</source>
        <extracomment>%1 is the file chosen; the cartridge reader shows itself as a drive.</extracomment>
        <translation>%1 はカートリッジリーダー自体の上にあります。コンピューター上のファイルを選んでください。</translation>
    </message>
    <message>
        <source>S</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ミリ秒</translation>
    </message>
    <message>
        <source>Start checking,please wait</source>
        <translation>検証を開始します。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Confirmed: a second read of every bank matches.</source>
        <translation>確認済み：全バンクの 2 回目の読み出し結果が一致しました。</translation>
    </message>
    <message>
        <source>Confirmed: all %1 reads of every bank match.</source>
        <translation>確認済み：全バンクの %1 回の読み出し結果がすべて一致しました。</translation>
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
        <source>Error file size.</source>
        <translation>ファイルサイズが正しくありません。</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>ファイルは何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Check error, bolock  :</source>
        <translation>検証エラー、オフセット：</translation>
    </message>
</context>
<context>
    <name>ReadROMThread</name>
    <message>
        <source>Start dumping,please wait</source>
        <translation>ダンプを開始します。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Dump finished, time : </source>
        <translation>ダンプ完了、所要時間：</translation>
    </message>
    <message>
        <source>Error dump size.</source>
        <translation>ダンプサイズが正しくありません。</translation>
    </message>
    <message>
        <source>You stopped the dump. Nothing on the cartridge was changed.</source>
        <translation>ダンプを停止しました。カートリッジの内容は何も変わっていません。</translation>
    </message>
    <message>
        <source>Confirmed by the DAT: &quot;%1&quot; in %2</source>
        <translation>DAT で確認済み：%2 の「%1」</translation>
    </message>
    <message>
        <source>Reading every bank again to confirm the dump, please wait</source>
        <translation>ダンプを確認するため全バンクをもう一度読み出しています。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Confirming the dump, read %1 of %2</source>
        <translation>ダンプを確認中：%2 回中 %1 回目の読み出し</translation>
    </message>
</context>
<context>
    <name>ReadRamThread</name>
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
        <translation>読み出しを開始します。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Read finished, time : </source>
        <translation>読み出し完了、所要時間：</translation>
    </message>
    <message>
        <source>You stopped the save read. Nothing on the cartridge was changed.</source>
        <translation>セーブデータの読み出しを停止しました。カートリッジの内容は何も変わっていません。</translation>
    </message>
    <message>
        <source>Choose the RAM TYPE and RAM SIZE in the settings, or press Info to take them from the cartridge&apos;s header, then try again.</source>
        <translation>設定で RAM 種別と RAM 容量を選ぶか、「情報」を押してカートリッジのヘッダーから取得してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The save could not be copied to the save vault %1.</source>
        <translation>セーブをセーブ保管庫 %1 にコピーできませんでした。</translation>
    </message>
    <message>
        <source>Vault copy: %1</source>
        <translation>保管庫のコピー：%1</translation>
    </message>
    <message>
        <source>Reading the save again to confirm it, please wait</source>
        <translation>セーブデータを確認するためもう一度読み出しています。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>UNSTABLE: banks %1 read differently (first difference at %2); clean the contacts and read the save again.</source>
        <translation>不安定：バンク %1 の読み出し結果が一致しません（最初の相違は %2）。端子を清掃してからセーブデータを読み出し直してください。</translation>
    </message>
    <message>
        <source>UNSTABLE: banks %1 read differently; clean the contacts and read the save again.</source>
        <translation>不安定：バンク %1 の読み出し結果が一致しません。端子を清掃してからセーブデータを読み出し直してください。</translation>
    </message>
    <message>
        <source>Confirming the save, read %1 of %2</source>
        <translation>セーブを確認中：%2 回中 %1 回目の読み出し</translation>
    </message>
</context>
<context>
    <name>SessionLog</name>
    <message>
        <source>The session log %1 could not be written (%2): the console&apos;s lines from here on are not kept in it.</source>
        <extracomment>%1 the session log&apos;s file, %2 why it could not be written.</extracomment>
        <translation>セッションログ %1 に書き込めませんでした（%2）。これ以降のコンソールの行は記録されません。</translation>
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
    <message>
        <source>DUMP READS:</source>
        <extracomment>How many times a dump reads every bank.</extracomment>
        <translation>ダンプ読み出し回数：</translation>
    </message>
    <message>
        <source>auto</source>
        <extracomment>A dump&apos;s reads: twice, or once when an installed DAT lists the image.</extracomment>
        <translation>自動</translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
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
    <message>
        <source>Session log: %1</source>
        <extracomment>%1 the folder of the session log&apos;s day files.</extracomment>
        <translation>セッションログ：%1</translation>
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
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Stop and close</source>
        <translation>停止して閉じる</translation>
    </message>
    <message>
        <source>Keep going</source>
        <translation>続行する</translation>
    </message>
    <message>
        <source>A transfer is still running. If you stop it now, the cartridge will be left partly written. Stop it and close the window?</source>
        <translation>転送中です。ここで停止すると、カートリッジは途中までしか書き込まれません。転送を停止してウィンドウを閉じますか？</translation>
    </message>
    <message>
        <source>A transfer is still running. Stop it and close the window?</source>
        <translation>転送中です。転送を停止してウィンドウを閉じますか？</translation>
    </message>
    <message>
        <source>Transfer running</source>
        <translation>転送中</translation>
    </message>
    <message>
        <source>Saves</source>
        <translation>セーブ</translation>
    </message>
</context>
<context>
    <name>TabVault</name>
    <message>
        <source>backup</source>
        <translation>バックアップ</translation>
    </message>
    <message>
        <source>read</source>
        <translation>読み出し</translation>
    </message>
    <message>
        <source>Game / time</source>
        <translation>ゲーム / 日時</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>CRC32</source>
        <translation>CRC32</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Write back</source>
        <translation>書き戻す</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>Write the chosen save to the cartridge, as Write RAM does!</source>
        <translation>選んだセーブを Write RAM と同じようにカートリッジへ書き込みます！</translation>
    </message>
    <message>
        <source>Show the chosen game&apos;s folder, or the vault&apos;s!</source>
        <translation>選んだゲームのフォルダー、または保管庫のフォルダーを表示します！</translation>
    </message>
    <message>
        <source>Plain copy beside the ROM</source>
        <translation>ROM の隣に置くそのままのコピー</translation>
    </message>
    <message>
        <source>Export for emulator…</source>
        <translation>エミュレーター用に書き出す…</translation>
    </message>
    <message>
        <source>Import from emulator…</source>
        <translation>エミュレーターから取り込む…</translation>
    </message>
    <message>
        <source>Write the chosen save where the emulator looks for the game&apos;s save!</source>
        <translation>選んだセーブを、エミュレーターがそのゲームのセーブを探す場所に書き出します！</translation>
    </message>
    <message>
        <source>Copy an emulator&apos;s save into a save file for Write RAM!</source>
        <translation>エミュレーターのセーブを Write RAM で使えるセーブファイルにコピーします！</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>フォルダー：%1</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 バイト</translation>
    </message>
    <message>
        <source>The save vault is empty.</source>
        <translation>セーブ保管庫は空です。</translation>
    </message>
    <message>
        <source>The game&apos;s ROM image</source>
        <translation>ゲームの ROM イメージ</translation>
    </message>
    <message>
        <source>WS/WSC ROM Files (*.ws *.wsc);;All files (*)</source>
        <translation>WS/WSC ROM ファイル (*.ws *.wsc);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>何も書き込んでいません。</translation>
    </message>
    <message>
        <source>Backup: %1</source>
        <translation>バックアップ：%1</translation>
    </message>
    <message>
        <source>%1 already holds this save: nothing was written.</source>
        <translation>%1 にはすでにこのセーブがあります。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>%1: %2 bytes to %3</source>
        <translation>%1：%2 バイトを %3 へ</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes; %3 takes %4 bytes for this game, and the %5 bytes past them are not all one value: the game may keep data there. Export the first %4 bytes anyway?</source>
        <translation>%1 は %2 バイトあります。%3 はこのゲームに %4 バイトを使い、その先の %5 バイトはすべて同じ値ではありません。ゲームがそこにデータを保存している可能性があります。それでも先頭の %4 バイトを書き出しますか？</translation>
    </message>
    <message>
        <source>Do not export</source>
        <translation>書き出さない</translation>
    </message>
    <message>
        <source>Export anyway</source>
        <translation>それでも書き出す</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes; %3 takes %4 bytes for this game. Pad it with %5 bytes of 0xFF (erased SRAM) and export it?</source>
        <translation>%1 は %2 バイトあります。%3 はこのゲームに %4 バイトを使います。%5 バイトの 0xFF（消去済みの SRAM）で埋めて書き出しますか？</translation>
    </message>
    <message>
        <source>Pad and export</source>
        <translation>埋めて書き出す</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it? It is kept in the save vault first.</source>
        <translation>%1 はすでにあります。置き換えますか？置き換える前にセーブ保管庫に保管します。</translation>
    </message>
    <message>
        <source>Do not replace</source>
        <translation>置き換えない</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換える</translation>
    </message>
    <message>
        <source>Export the save to the folder</source>
        <translation>セーブの書き出し先フォルダー</translation>
    </message>
    <message>
        <source>Left out the last %1 bytes, all %2.</source>
        <translation>最後の %1 バイト（すべて %2）を省きました。</translation>
    </message>
    <message>
        <source>Left out the last %1 bytes, which are not all one value.</source>
        <translation>最後の %1 バイトを省きました。すべて同じ値ではありません。</translation>
    </message>
    <message>
        <source>Padded with %1 bytes of 0xFF.</source>
        <translation>%1 バイトの 0xFF で埋めました。</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>書き出し</translation>
    </message>
    <message>
        <source>The emulator&apos;s save</source>
        <translation>エミュレーターのセーブ</translation>
    </message>
    <message>
        <source>Emulator saves (*.sav *.ram);;All files (*)</source>
        <translation>エミュレーターのセーブ (*.sav *.ram);;すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Import the save to...</source>
        <translation>セーブの取り込み先...</translation>
    </message>
    <message>
        <source>WS/WSC Save (*.sav)</source>
        <translation>WS/WSC セーブデータ (*.sav)</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, more than the %3 bytes of SRAM the header of %4 declares: Write RAM would ask before writing it. Import it anyway?</source>
        <translation>%1 は %2 バイトあり、%4 のヘッダーが宣言する SRAM %3 バイトより大きいため、Write RAM は書き込む前に確認します。それでも取り込みますか？</translation>
    </message>
    <message>
        <source>Do not import</source>
        <translation>取り込まない</translation>
    </message>
    <message>
        <source>Import anyway</source>
        <translation>それでも取り込む</translation>
    </message>
    <message>
        <source>%1 bytes, less than the %2 bytes of SRAM: Write RAM writes these and leaves the rest of the SRAM as it is.</source>
        <translation>%1 バイトで、SRAM の %2 バイトより小さいため、Write RAM はこの分だけを書き込み、SRAM の残りはそのままにします。</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>取り込み</translation>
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
        <translation>RAM 読み出し</translation>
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
        <translation>カートリッジの情報を表示します</translation>
    </message>
    <message>
        <source>Dump ROM from cartridge!</source>
        <translation>カートリッジから ROM をダンプします</translation>
    </message>
    <message>
        <source>Read SRAM from cartridge!</source>
        <translation>カートリッジから SRAM を読み出します</translation>
    </message>
    <message>
        <source>Flash ROM to a writeable cartridge!</source>
        <translation>書き換え可能なカートリッジに ROM を書き込みます</translation>
    </message>
    <message>
        <source>Write SRAM to cartridge!</source>
        <translation>カートリッジに SRAM を書き込みます</translation>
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
        <translation>&gt;成功しました。</translation>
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
        <translation>ROM をファイルにダンプしています：</translation>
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
        <translation>セーブデータをファイルに保存しています：</translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation>セーブファイルを選択</translation>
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
        <translation>ROM ファイルを選択</translation>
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
        <translation>フラッシュ速度：低速</translation>
    </message>
    <message>
        <source>FLASH TYPE: HIGH SPEED</source>
        <translation>フラッシュ速度：高速</translation>
    </message>
    <message>
        <source>FLASH TYPE: FAST SPEED</source>
        <translation>フラッシュ速度：超高速</translation>
    </message>
    <message>
        <source>Unknow FLASH SIZE: </source>
        <extracomment>Followed by the unknown flash chip&apos;s maker id.</extracomment>
        <translation>不明なフラッシュチップ、メーカー ID：</translation>
    </message>
    <message>
        <source>.</source>
        <extracomment>Stands between the unknown flash chip&apos;s maker id and its device id.</extracomment>
        <translation>、デバイス ID：</translation>
    </message>
    <message>
        <source>Can not detect cartridge infomation.</source>
        <translation>カートリッジ情報を検出できません。ROM 容量コード：</translation>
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
        <source>Stopping the transfer. The window closes once it has ended.</source>
        <translation>転送を停止しています。停止が完了するとウィンドウを閉じます。</translation>
    </message>
    <message>
        <source>Erasing the flash chip...</source>
        <translation>フラッシュチップを消去しています…</translation>
    </message>
    <message>
        <source>%p% - %1 KiB/s - %2 left</source>
        <extracomment>%p% is the bar&apos;s percentage, %1 the rate, %2 the time left as minutes:seconds.</extracomment>
        <translation>%p% - %1 KiB/s - 残り %2</translation>
    </message>
    <message>
        <source>ROM size code %1: this flash cartridge is blank (its header is all 0xFF). There is nothing to dump; FLASH writes a game to it.</source>
        <translation>ROM 容量コード %1：このフラッシュカートリッジは空です（ヘッダーがすべて 0xFF）。ダンプするものはありません。「フラッシュ書き込み」でゲームを書き込めます。</translation>
    </message>
    <message>
        <source>ROM size code %1: the slot reads as empty. Insert the cartridge firmly (clean its contacts if needed) and press Info again.</source>
        <translation>ROM 容量コード %1：スロットが空のように読めます。カートリッジをしっかり差し込み（必要なら端子を清掃し）、もう一度「情報」を押してください。</translation>
    </message>
    <message>
        <source>ROM size code %1 is not a known size: the cartridge may be badly seated or its header unreadable. Reseat it and press Info again.</source>
        <translation>ROM 容量コード %1 は既知の容量ではありません。カートリッジの差し込みが不十分か、ヘッダーを読み取れない可能性があります。差し直してから、もう一度「情報」を押してください。</translation>
    </message>
    <message>
        <source>FLASH CHIP: %1 %2</source>
        <extracomment>%1 the flash chip&apos;s maker, %2 its part number.</extracomment>
        <translation>フラッシュチップ：%1 %2</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>停止しています…</translation>
    </message>
    <message>
        <source>The flash chip (maker %1, device %2) is not a known one, so its size is unknown and the image may not fit. Erase the chip and flash the image anyway?</source>
        <translation>このフラッシュチップ（メーカー %1、デバイス %2）は既知のものではないため容量が分からず、イメージが収まらない可能性があります。それでもチップを消去してイメージを書き込みますか？</translation>
    </message>
    <message>
        <source>The cartridge&apos;s header states no ROM size (code %1): the slot looks empty, or the cartridge is not seated well. A dump would read %2 of whatever the bus shows, not a game.</source>
        <translation>カートリッジのヘッダーに ROM 容量がありません（コード %1）。スロットが空か、カートリッジがしっかり差し込まれていないようです。ダンプしてもバス上の不定な %2 を読むだけで、ゲームにはなりません。</translation>
    </message>
    <message>
        <source>Do not dump</source>
        <translation>ダンプしない</translation>
    </message>
    <message>
        <source>Dump anyway</source>
        <translation>それでもダンプする</translation>
    </message>
    <message>
        <source>The cartridge&apos;s header states %1; ROM SIZE is set to %2</source>
        <translation>カートリッジのヘッダーは %1 ですが、ROM 容量は %2 に設定されています</translation>
    </message>
    <message>
        <source>Which size should be dumped?</source>
        <translation>どちらの容量でダンプしますか？</translation>
    </message>
    <message>
        <source>Dump %1</source>
        <translation>%1 をダンプ</translation>
    </message>
    <message>
        <source>The cartridge&apos;s header states no ROM size (code %1): the slot looks empty, or the cartridge is not seated well. Writing would send the save to no cartridge, or to one that nothing is known of.</source>
        <translation>カートリッジのヘッダーに ROM 容量がありません（コード %1）。スロットが空か、カートリッジがしっかり差し込まれていないようです。書き込むと、セーブは存在しないか何も分からないカートリッジに送られます。</translation>
    </message>
    <message>
        <source>The cartridge header could not be read from the device. Writing would send the save to a cartridge that nothing is known of.</source>
        <translation>デバイスからカートリッジのヘッダーを読み出せませんでした。書き込むと、セーブは何も分からないカートリッジに送られます。</translation>
    </message>
    <message>
        <source>The cartridge saves to EEPROM (%1 bytes, save type code %2), not to SRAM: writing would not change its save, and would send the file to memory that the game does not use.</source>
        <translation>このカートリッジのセーブは SRAM ではなく EEPROM（%1 バイト、セーブ種別コード %2）にあります。書き込んでもセーブは変わらず、ファイルはゲームが使わないメモリに送られます。</translation>
    </message>
    <message>
        <source>The cartridge header declares no save memory (save type code %1): writing would send the file to memory that the game does not use.</source>
        <translation>カートリッジのヘッダーにはセーブ用のメモリがありません（セーブ種別コード %1）。書き込むと、ファイルはゲームが使わないメモリに送られます。</translation>
    </message>
    <message>
        <source>Nothing has been sent to the cartridge.</source>
        <translation>カートリッジにはまだ何も送っていません。</translation>
    </message>
    <message>
        <source>Do not write</source>
        <translation>書き込まない</translation>
    </message>
    <message>
        <source>Write anyway</source>
        <translation>それでも書き込む</translation>
    </message>
    <message>
        <source>The file holds %1 bytes, more than the %2 KiB of SRAM that the cartridge&apos;s header declares: the SRAM would wrap round and keep only the file&apos;s last %2 KiB.</source>
        <translation>ファイルは %1 バイトあり、カートリッジのヘッダーが示す SRAM の %2 KiB を超えています。SRAM が一周して、ファイルの最後の %2 KiB だけが残ります。</translation>
    </message>
    <message>
        <source>Do not erase</source>
        <translation>消去しない</translation>
    </message>
    <message>
        <source>Erase and flash</source>
        <translation>消去して書き込む</translation>
    </message>
    <message>
        <source>PUBLISHER: %1 (%2)</source>
        <extracomment>%1 the publisher&apos;s three-letter code (or &quot;?&quot; when it has none), %2 its id in hex.</extracomment>
        <translation>発売元：%1 (%2)</translation>
    </message>
    <message>
        <source>SERIAL: %1</source>
        <translation>型番：%1</translation>
    </message>
    <message>
        <source>SRAM %1 fitted (the header states %2)</source>
        <extracomment>%1 the SRAM size on the board, %2 the size the header states, both as the RAM SIZE list shows them.</extracomment>
        <translation>SRAM %1 搭載（ヘッダーの記載は %2）</translation>
    </message>
    <message>
        <source>corrected: save type 0x02 (SRAM 256 Kbit); the header states %1</source>
        <extracomment>%1 the save type code the header states, in hex.</extracomment>
        <translation>訂正：セーブ種別 0x02（SRAM 256 Kbit）。ヘッダーの記載は %1</translation>
    </message>
    <message>
        <source>corrected: a WonderSwan Color game; the header&apos;s colour flag is missing</source>
        <translation>訂正：ワンダースワンカラー専用ソフト。ヘッダーにカラーフラグがありません</translation>
    </message>
    <message>
        <source>corrected: publisher 0x01 and game id 0x30; the header states %1 and %2</source>
        <extracomment>%1 the publisher id, %2 the game id, both as the header states them, in hex.</extracomment>
        <translation>訂正：発売元 0x01、ゲーム ID 0x30。ヘッダーの記載は %1 と %2</translation>
    </message>
    <message>
        <source>Confirming</source>
        <extracomment>Before the bar&apos;s text while a dump or a save is read again to confirm it.</extracomment>
        <translation>確認中</translation>
    </message>
    <message>
        <source>Save chip: %1 KiB found by reading, as the header says</source>
        <extracomment>%1 the save chip&apos;s size in KiB, found by reading its memory.</extracomment>
        <translation>セーブチップ：読み出しで %1 KiB と判明、ヘッダーの記載どおり</translation>
    </message>
    <message>
        <source>Save chip: %1 KiB found by reading (the header says %2 KiB)</source>
        <extracomment>%1 the save chip&apos;s size in KiB, found by reading its memory; %2 the size in use for the header, in KiB.</extracomment>
        <translation>セーブチップ：読み出しで %1 KiB と判明（ヘッダーでは %2 KiB）</translation>
    </message>
    <message>
        <source>Save chip: size cannot be told by reading</source>
        <translation>セーブチップ：読み出しでは容量を判別できません</translation>
    </message>
    <message>
        <source>This save was kept for %1, but the cartridge in the slot is %2, a different game or version: it may not read this save, or may damage it.</source>
        <translation>このセーブは %1 のものとして保管されましたが、スロットのカートリッジは %2 で、別のゲームまたは別のバージョンです。このセーブを読めないか、壊してしまうおそれがあります。</translation>
    </message>
    <message>
        <source>Stop waiting</source>
        <translation>待機を中止</translation>
    </message>
    <message>
        <source>Stop waiting for the erase now. The chip may be left partly erased and still busy; unplug the device before the next try.</source>
        <translation>消去の完了を待たずに今すぐ中止します。チップは一部だけ消去され、まだ処理中の可能性があります。次に試す前にデバイスを取り外してください。</translation>
    </message>
    <message>
        <source>You chose not to dump: nothing was read from the cartridge.</source>
        <translation>ダンプしないことを選びました。カートリッジからは何も読み出していません。</translation>
    </message>
    <message>
        <source>You chose not to write: nothing was sent to the cartridge.</source>
        <translation>書き込まないことを選びました。カートリッジには何も送っていません。</translation>
    </message>
    <message>
        <source>The slot cannot be read: every byte of the cartridge&apos;s header reads 0x00, as when a dirty contact pulls every data line low. Clean the cartridge&apos;s contacts, reseat it and try again.</source>
        <translation>スロットを読み取れません：カートリッジのヘッダーがすべて 0x00 と読めます。汚れた端子がすべてのデータ線を Low に引き下げているときのような状態です。カートリッジの端子を清掃し、差し直してからもう一度試してください。</translation>
    </message>
    <message>
        <source>A dump would read %1 of whatever the bus shows, not a game.</source>
        <translation>ダンプしてもバス上に見えている何かを %1 読むだけで、ゲームではありません。</translation>
    </message>
    <message>
        <source>FLASH IDS: maker %1, device %2</source>
        <extracomment>%1 the flash chip&apos;s maker id, %2 its device id, both in hex.</extracomment>
        <translation>フラッシュ ID：メーカー %1、デバイス %2</translation>
    </message>
    <message>
        <source>COLOUR: yes (%1)</source>
        <extracomment>%1 the header&apos;s colour byte in hex.</extracomment>
        <translation>カラー：はい (%1)</translation>
    </message>
    <message>
        <source>COLOUR: no (%1)</source>
        <translation>カラー：いいえ (%1)</translation>
    </message>
    <message>
        <source>GAME ID: %1</source>
        <extracomment>%1 in hex, as the header states it; so the five lines below.</extracomment>
        <translation>ゲーム ID：%1</translation>
    </message>
    <message>
        <source>VERSION: %1</source>
        <translation>バージョン：%1</translation>
    </message>
    <message>
        <source>ROM SIZE CODE: %1</source>
        <translation>ROM サイズコード：%1</translation>
    </message>
    <message>
        <source>SAVE TYPE CODE: %1</source>
        <translation>セーブ種別コード：%1</translation>
    </message>
    <message>
        <source>FLAGS: %1</source>
        <translation>フラグ：%1</translation>
    </message>
    <message>
        <source>MAPPER: %1</source>
        <translation>マッパー：%1</translation>
    </message>
    <message>
        <source>CHECKSUM: %1 (as the header states it; a dump checks it against the ROM)</source>
        <extracomment>%1 the 16-bit checksum the header states, in hex.</extracomment>
        <translation>チェックサム：%1（ヘッダーに記録された値。ダンプ時に ROM と照合されます）</translation>
    </message>
    <message>
        <source>a directory</source>
        <translation>ディレクトリ</translation>
    </message>
    <message>
        <source>a FIFO, a device or a socket</source>
        <translation>FIFO、デバイス、またはソケット</translation>
    </message>
    <message>
        <source>%1 is not a regular file (%2): choose a file to write.</source>
        <extracomment>%1 is the file chosen, %2 what it is instead.</extracomment>
        <translation>%1 は通常のファイルではありません（%2）。書き込むファイルを選んでください。</translation>
    </message>
    <message>
        <source>%1 is not a regular file (%2): choose a file to read.</source>
        <translation>%1 は通常のファイルではありません（%2）。読み込むファイルを選んでください。</translation>
    </message>
    <message>
        <source>Back up cartridge</source>
        <translation>カートリッジをバックアップ</translation>
    </message>
    <message>
        <source>Dump the ROM and read the save into a folder of the game&apos;s, with a report!</source>
        <translation>ROM と セーブをレポートと一緒にゲームのフォルダーへ読み出します！</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>The cartridge header states no ROM size: is the slot empty? Nothing was backed up.</source>
        <translation>カートリッジのヘッダーに ROM サイズがありません。スロットは空ですか？何もバックアップしていません。</translation>
    </message>
    <message>
        <source>Back up cartridge to...</source>
        <translation>カートリッジのバックアップ先...</translation>
    </message>
    <message>
        <source>The folder %1 could not be made or written.</source>
        <translation>フォルダー %1 を作成または書き込みできませんでした。</translation>
    </message>
    <message>
        <source>Backing up, 1 of 2: the ROM</source>
        <translation>バックアップ中 (1/2)：ROM</translation>
    </message>
    <message>
        <source>Nothing was backed up: no folder was made.</source>
        <translation>何もバックアップしていません。フォルダーは作成していません。</translation>
    </message>
    <message>
        <source>Backing up, 2 of 2: the save</source>
        <translation>バックアップ中 (2/2)：セーブ</translation>
    </message>
    <message>
        <source>No folder for %1 could be made in %2: nothing was backed up.</source>
        <translation>%2 に %1 のフォルダーを作成できませんでした。何もバックアップしていません。</translation>
    </message>
    <message>
        <source>Backup: %1</source>
        <translation>バックアップ：%1</translation>
    </message>
    <message>
        <source>%1 already exists: this backup is in %2.</source>
        <translation>%1 は既にあります。このバックアップは %2 にあります。</translation>
    </message>
    <message>
        <source>%1 could not be moved into the backup&apos;s folder.</source>
        <translation>%1 をバックアップのフォルダーへ移動できませんでした。</translation>
    </message>
    <message>
        <source>The report could not be written to %1.</source>
        <translation>レポートを %1 に書き込めませんでした。</translation>
    </message>
    <message>
        <source>The save is not in the backup: the cartridge saves to EEPROM, which cannot be read. The ROM and the report are.</source>
        <translation>バックアップにセーブはありません。このカートリッジは EEPROM にセーブしており、読み出せません。ROM とレポートはあります。</translation>
    </message>
    <message>
        <source>The save is not in the backup: it read differently between its reads. The ROM and the report are.</source>
        <translation>バックアップにセーブはありません。読み出すたびに内容が異なりました。ROM とレポートはあります。</translation>
    </message>
    <message>
        <source>The save is not in the backup: you stopped its read. The ROM and the report are.</source>
        <translation>バックアップにセーブはありません。セーブの読み出しを停止しました。ROM とレポートはあります。</translation>
    </message>
    <message>
        <source>The save is not in the backup: its read failed. The ROM and the report are.</source>
        <translation>バックアップにセーブはありません。セーブの読み出しに失敗しました。ROM とレポートはあります。</translation>
    </message>
</context>
<context>
    <name>WriteFlashThread</name>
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
        <translation>タイムアウトしました。書き込みモードを STABLE（安定）にしてやり直してください。</translation>
    </message>
    <message>
        <source>Eraseing rewriteable cartridge, please wait.</source>
        <translation>書き換え可能なカートリッジを消去しています。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Eraseing finished, time : </source>
        <translation>消去完了、所要時間：</translation>
    </message>
    <message>
        <source>Start flashing,please wait</source>
        <translation>フラッシュ書き込みを開始します。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Flashing finished, time : </source>
        <translation>フラッシュ書き込み完了、所要時間：</translation>
    </message>
    <message>
        <source>The image is larger than the flash chip.</source>
        <translation>イメージファイルがフラッシュチップの容量を超えています。</translation>
    </message>
    <message>
        <source>The chip may be partly erased.</source>
        <translation>チップは一部消去されている可能性があります。</translation>
    </message>
    <message>
        <source>The chip was erased and now holds %1 of the %2 banks of the image.</source>
        <translation>チップは消去され、現在はイメージの %2 バンク中 %1 バンクだけが書き込まれています。</translation>
    </message>
    <message>
        <source>A ROM file must hold whole 64 KiB banks, from 64 KiB up to 16 MiB; this one has %1 bytes. Choose a complete ROM image.</source>
        <translation>ROM ファイルは 64 KiB 単位の完全なバンクで、64 KiB から 16 MiB まででなければなりません。このファイルは %1 バイトです。完全な ROM イメージを選んでください。</translation>
    </message>
    <message>
        <source>You stopped the flash write before the erase: nothing on the cartridge was changed.</source>
        <translation>消去の前にフラッシュ書き込みを停止しました。カートリッジの内容は何も変わっていません。</translation>
    </message>
    <message>
        <source>You stopped it: the whole image was programmed, but not checked.</source>
        <translation>停止しました。イメージはすべて書き込まれましたが、検証はされていません。</translation>
    </message>
    <message>
        <source>You stopped the flash write: the chip was erased and now holds %1 of the %2 banks of the image.</source>
        <translation>フラッシュ書き込みを停止しました。チップは消去され、現在はイメージの %2 バンク中 %1 バンクだけが書き込まれています。</translation>
    </message>
    <message>
        <source>The flash chip is not a known one, so its size is unknown. It was not erased.</source>
        <translation>このフラッシュチップは既知のものではないため、容量が分かりません。チップは消去されていません。</translation>
    </message>
    <message>
        <source>You stopped waiting, but the erase was started and did not finish: the chip may be partly erased and still busy; unplug the device before the next try.</source>
        <translation>待機を中止しましたが、消去は開始されたまま完了していません。チップは一部だけ消去され、まだ処理中の可能性があります。次に試す前にデバイスを取り外してください。</translation>
    </message>
    <message>
        <source>The flash write will stop when the erase ends, since stopping now would leave the chip partly erased. Stop again to stop waiting now.</source>
        <translation>消去が終わった時点でフラッシュ書き込みを停止します。今停止するとチップが一部だけ消去された状態になるためです。もう一度停止すると、すぐに待機を中止します。</translation>
    </message>
    <message>
        <source>Nothing on the cartridge was changed.</source>
        <translation>カートリッジの内容は何も変更していません。</translation>
    </message>
    <message>
        <source>The image (%1 bytes) is larger than the flash chip (%2 bytes): nothing on the cartridge was changed.</source>
        <translation>イメージ（%1 バイト）がフラッシュチップ（%2 バイト）より大きいため、カートリッジの内容は何も変更していません。</translation>
    </message>
    <message>
        <source>The erase command was not sent: nothing on the cartridge was changed.</source>
        <translation>消去コマンドは送信されていません。カートリッジの内容は何も変更していません。</translation>
    </message>
</context>
<context>
    <name>WriteRamThread</name>
    <message>
        <source>Start writing,please wait</source>
        <translation>書き込みを開始します。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Writing finished, time : </source>
        <translation>書き込み完了、所要時間：</translation>
    </message>
    <message>
        <source>%1 of %2 banks of the save were written.</source>
        <translation>セーブデータの %2 バンク中 %1 バンクを書き込みました。</translation>
    </message>
    <message>
        <source>You stopped it: the whole save was written, but not checked.</source>
        <translation>停止しました。セーブデータはすべて書き込まれましたが、検証はされていません。</translation>
    </message>
    <message>
        <source>You stopped the save write: %1 of %2 banks of the save were written; the rest of the cartridge&apos;s save is as it was.</source>
        <translation>セーブデータの書き込みを停止しました。セーブデータの %2 バンク中 %1 バンクを書き込みました。カートリッジのセーブデータの残りは元のままです。</translation>
    </message>
    <message>
        <source>Nothing was written to the cartridge.</source>
        <translation>カートリッジには何も書き込んでいません。</translation>
    </message>
    <message>
        <source>The backup could not be kept in the save vault %1.</source>
        <translation>バックアップをセーブ保管庫 %1 に保存できませんでした。</translation>
    </message>
    <message>
        <source>Backing up the current save, please wait</source>
        <translation>現在のセーブをバックアップしています。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Backup: %1</source>
        <translation>バックアップ：%1</translation>
    </message>
    <message>
        <source>You stopped the save write during the backup: nothing was written to the cartridge.</source>
        <translation>バックアップ中にセーブの書き込みを停止しました。カートリッジには何も書き込まれていません。</translation>
    </message>
    <message>
        <source>Reading the save again to confirm the backup, please wait</source>
        <translation>バックアップを確認するためセーブデータをもう一度読み出しています。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>UNSTABLE: the backup&apos;s reads of banks %1 differed (first difference at %2); the save on the cartridge was not changed and no backup was kept.</source>
        <translation>不安定：バックアップのための読み出しでバンク %1 が一致しませんでした（最初の相違は %2）。カートリッジのセーブは変更しておらず、バックアップも保存していません。</translation>
    </message>
    <message>
        <source>UNSTABLE: the backup&apos;s reads of banks %1 differed; the save on the cartridge was not changed and no backup was kept.</source>
        <translation>不安定：バックアップのための読み出しでバンク %1 が一致しませんでした。カートリッジのセーブは変更しておらず、バックアップも保存していません。</translation>
    </message>
    <message>
        <source>Clean the contacts and write the save again.</source>
        <translation>端子を清掃してからセーブを書き込み直してください。</translation>
    </message>
    <message>
        <source>Confirming the backup, read %1 of %2</source>
        <translation>バックアップを確認中：%2 回中 %1 回目の読み出し</translation>
    </message>
    <message>
        <source>The save was written, but its check failed at %1; no backup was made before the write.</source>
        <extracomment>%1 is an offset in the save, such as 0x010000.</extracomment>
        <translation>セーブは書き込まれましたが、%1 で検証に失敗しました。書き込み前のバックアップは作成していません。</translation>
    </message>
    <message>
        <source>The save was written, but its check failed at %1: the backup is at %2.</source>
        <extracomment>%1 is an offset in the save, such as 0x010000; %2 the backup&apos;s file.</extracomment>
        <translation>セーブは書き込まれましたが、%1 で検証に失敗しました。バックアップは %2 にあります。</translation>
    </message>
    <message>
        <source>A save file must hold 1 to 65536 bytes, or whole 64 KiB banks up to %2 bytes; this one has %1 bytes. Choose the right save file.</source>
        <translation>セーブファイルは 1 から 65536 バイト、または最大 %2 バイトまでの 64 KiB 単位の完全なバンクでなければなりません。このファイルは %1 バイトです。正しいセーブファイルを選んでください。</translation>
    </message>
</context>
</TS>
