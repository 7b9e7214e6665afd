<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DatFile</name>
    <message>
        <source>the size &quot;%1&quot; of &quot;%2&quot; is not a number</source>
        <translation>“%2”的大小“%1”不是数字</translation>
    </message>
    <message>
        <source>the CRC &quot;%1&quot; of &quot;%2&quot; is not a CRC32</source>
        <translation>“%2”的 CRC“%1”不是 CRC32</translation>
    </message>
    <message>
        <source>the SHA-1 &quot;%1&quot; of &quot;%2&quot; is not a SHA-1</source>
        <translation>“%2”的 SHA-1“%1”不是 SHA-1</translation>
    </message>
    <message>
        <source>%1: cannot be read: %2</source>
        <translation>%1：无法读取：%2</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>文件为空</translation>
    </message>
    <message>
        <source>a quoted text is not closed on its line</source>
        <translation>引号内的文本在本行内没有结束</translation>
    </message>
    <message>
        <source>a block name was expected</source>
        <translation>此处应为块名</translation>
    </message>
    <message>
        <source>&quot;(&quot; was expected after &quot;%1&quot;</source>
        <translation>“%1”之后应为“(”</translation>
    </message>
    <message>
        <source>the file ends inside a block</source>
        <translation>文件在块内结束</translation>
    </message>
    <message>
        <source>a field name was expected before &quot;(&quot;</source>
        <translation>“(”之前应为字段名</translation>
    </message>
    <message>
        <source>the field &quot;%1&quot; has no value</source>
        <translation>字段“%1”没有值</translation>
    </message>
    <message>
        <source>the XML is not a &lt;datafile&gt;</source>
        <translation>该 XML 不是 &lt;datafile&gt;</translation>
    </message>
    <message>
        <source>the blocks nest too deep</source>
        <translation>块嵌套过深</translation>
    </message>
    <message>
        <source>the MD5 &quot;%1&quot; of &quot;%2&quot; is not an MD5</source>
        <translation>“%2”的 MD5“%1”不是 MD5</translation>
    </message>
    <message>
        <source>the SHA-256 &quot;%1&quot; of &quot;%2&quot; is not a SHA-256</source>
        <translation>“%2”的 SHA-256“%1”不是 SHA-256</translation>
    </message>
    <message>
        <source>%1: %2 bytes, larger than a DAT may be (%3 bytes): not read</source>
        <extracomment>%2 the file&apos;s size, %3 the largest a DAT may be, both in bytes.</extracomment>
        <translation>%1：%2 字节，超过 DAT 文件允许的大小（%3 字节）：未读取</translation>
    </message>
</context>
<context>
    <name>DatMatch</name>
    <message>
        <source>DAT: no match: no entry of the installed DATs has this size and CRC32</source>
        <translation>DAT：无匹配：已安装的 DAT 中没有条目具有此大小和 CRC32</translation>
    </message>
    <message>
        <source>DAT: &quot;%1&quot; in %2: BAD DUMP, the DAT lists this image as a known bad dump</source>
        <translation>DAT：%2 中的“%1”：不良导出，DAT 将此映像列为已知的不良导出</translation>
    </message>
    <message>
        <source>DAT: &quot;%1&quot; in %2 (status: %3)</source>
        <translation>DAT：%2 中的“%1”（状态：%3）</translation>
    </message>
    <message>
        <source>DAT: &quot;%1&quot; in %2</source>
        <translation>DAT：%2 中的“%1”</translation>
    </message>
    <message>
        <source>DAT skipped: %1</source>
        <translation>已跳过 DAT：%1</translation>
    </message>
    <message>
        <source>DAT: MISMATCH: the size and CRC32 of &quot;%1&quot; in %2 agree, but its %3 does not: not the known dump</source>
        <extracomment>%3 names the hash: SHA-256, SHA-1 or MD5.</extracomment>
        <translation>DAT：不匹配：与 %2 中“%1”的大小和 CRC32 一致，但 %3 不一致：并非已知的导出映像</translation>
    </message>
    <message>
        <source> (CRC32 only)</source>
        <extracomment>Ends a DAT line when the entry gives no hash beside the size and CRC32.</extracomment>
        <translation>（仅凭 CRC32）</translation>
    </message>
    <message>
        <source>; &quot;%1&quot; in %2 agrees by %3 only, a weaker hash, so the stronger decides</source>
        <extracomment>Ends the MISMATCH line: %1 the game of an entry that agrees, %2 its DAT, %3 the hash it agrees on (MD5, SHA-1 or CRC32), weaker than the one that disagrees.</extracomment>
        <translation>；%2 中的“%1”仅凭较弱的 %3 一致，因此以较强的哈希为准</translation>
    </message>
</context>
<context>
    <name>DeviceAdvice</name>
    <message>
        <source>A drive that looks like the reader was found, but its firmware id does not begin with &quot;WSC&quot;: it is not the reader. Run &apos;cartkit-cli devices&apos; to see what was read.</source>
        <translation>找到了一个看似读写器的驱动器，但其固件 ID 不以“WSC”开头：它不是读写器。运行 &apos;cartkit-cli devices&apos; 可查看读到的内容。</translation>
    </message>
    <message>
        <source>A drive that looks like the reader was found, but no firmware id could be read from its K-DRIVER.DMP. Unplug the reader, plug it in again and retry.</source>
        <translation>找到了一个看似读写器的驱动器，但无法从其 K-DRIVER.DMP 读取固件 ID。请拔下读写器，重新插上后再试。</translation>
    </message>
    <message>
        <source>No removable drive labelled &quot;WSC&quot; was found. Connect the reader, wait until its drive is mounted, then try again.</source>
        <translation>未找到卷标为“WSC”的可移动驱动器。请连接读写器，等待其驱动器挂载完成后再试。</translation>
    </message>
    <message>
        <source>Nothing was sent to it. Try again when that program has finished with it.</source>
        <translation>未向设备发送任何内容。请在该程序用完设备后再试。</translation>
    </message>
    <message>
        <source>No device found: the device directory %1 cannot be read by this user (permission denied): run as the user who mounted it, or mount it with allow_other.</source>
        <extracomment>%1 the device directory that CARTKIT_DEVICE names.</extracomment>
        <translation>未找到设备：当前用户无法读取设备目录 %1（权限被拒绝）：请以挂载它的用户身份运行，或使用 allow_other 挂载。</translation>
    </message>
    <message>
        <source>No device found: the device directory %1 does not exist.</source>
        <extracomment>%1 the device directory that CARTKIT_DEVICE names.</extracomment>
        <translation>未找到设备：设备目录 %1 不存在。</translation>
    </message>
    <message>
        <source>No device found: %1 is not a directory.</source>
        <extracomment>%1 the path that CARTKIT_DEVICE names.</extracomment>
        <translation>未找到设备：%1 不是目录。</translation>
    </message>
    <message>
        <source>No device found: %1 holds no device files (no %2): is the device mounted there?</source>
        <extracomment>%1 the device directory that CARTKIT_DEVICE names, %2 the device&apos;s status file.</extracomment>
        <translation>未找到设备：%1 中没有设备文件（没有 %2）：设备是否挂载在那里？</translation>
    </message>
    <message>
        <source>A drive that looks like the reader was found, but one of its files CMD.CMD, K-DRIVER.DMP and DUMP.ROM is not a regular file: it is not the reader. Run &apos;cartkit-cli devices&apos; to see which.</source>
        <translation>找到了一个看起来像读写器的驱动器，但其文件 CMD.CMD、K-DRIVER.DMP 和 DUMP.ROM 中有一个不是普通文件：它不是读写器。运行 &apos;cartkit-cli devices&apos; 查看是哪一个。</translation>
    </message>
    <message>
        <source>No device found: %1/%2 is not a regular file (a FIFO, a device or a socket), so %1 is not the device.</source>
        <extracomment>%1 the device directory that CARTKIT_DEVICE names, %2 one of its device files.</extracomment>
        <translation>未找到设备：%1/%2 不是普通文件（是 FIFO、设备或套接字），所以 %1 不是该设备。</translation>
    </message>
</context>
<context>
    <name>EmulatorSave</name>
    <message>
        <source>%1 cannot be read as a ROM image.</source>
        <translation>无法将 %1 作为 ROM 映像读取。</translation>
    </message>
    <message>
        <source>%1 holds less than one 64 KiB bank: it is not a ROM image.</source>
        <translation>%1 不足一个 64 KiB 的存储体：它不是 ROM 映像。</translation>
    </message>
    <message>
        <source>The header of %1 declares no SRAM save (save type code %2).</source>
        <translation>%1 的文件头未声明 SRAM 存档（存档类型代码 %2）。</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>无法读取 %1。</translation>
    </message>
    <message>
        <source>%1 is empty.</source>
        <translation>%1 是空的。</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 不是普通文件。</translation>
    </message>
    <message>
        <source>The folder of %1 does not exist.</source>
        <translation>%1 所在的文件夹不存在。</translation>
    </message>
    <message>
        <source>%1 could not be kept in the save vault, so it was not replaced.</source>
        <translation>无法将 %1 保存到存档库，因此未替换它。</translation>
    </message>
    <message>
        <source>%1 could not be written.</source>
        <translation>无法写入 %1。</translation>
    </message>
</context>
<context>
    <name>ImageDigest</name>
    <message>
        <source>OK</source>
        <translation>正确</translation>
    </message>
    <message>
        <source>MISMATCH (stored 0x%1, computed 0x%2)</source>
        <translation>不匹配（记录值 0x%1，计算值 0x%2）</translation>
    </message>
    <message>
        <source>the dump is smaller than the header&apos;s ROM size: %1 of %2 bytes</source>
        <translation>导出的映像小于文件头所述的 ROM 大小：%1 / %2 字节</translation>
    </message>
    <message>
        <source>the dump is larger than the header&apos;s ROM size and not whole 64 KiB banks</source>
        <translation>导出的映像大于文件头所述的 ROM 大小，且不是完整的 64 KiB 存储体</translation>
    </message>
    <message>
        <source>the header states no ROM size</source>
        <translation>文件头未给出 ROM 大小</translation>
    </message>
    <message>
        <source>not checked (%1)</source>
        <translation>未校验（%1）</translation>
    </message>
    <message>
        <source>SHA-1: %1</source>
        <translation>SHA-1：%1</translation>
    </message>
    <message>
        <source>Header checksum: %1</source>
        <translation>文件头校验和：%1</translation>
    </message>
    <message>
        <source>Size: %1 bytes</source>
        <translation>大小：%1 字节</translation>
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
        <translation>不是卡带映像：其文件头的每个字节都是 0x00</translation>
    </message>
    <message>
        <source>not a cartridge image: every byte of its header is 0xFF</source>
        <translation>不是卡带映像：其文件头的每个字节都是 0xFF</translation>
    </message>
    <message>
        <source>Overdump: %1.</source>
        <extracomment>%1 says the period, as &quot;the image repeats every 1 MiB: ...&quot;.</extracomment>
        <translation>过量导出：%1。</translation>
    </message>
    <message>
        <source>The header states %1 bytes; the dump holds %2, and what lies past the ROM does not repeat it.</source>
        <translation>卡带头所述为 %1 字节；导出结果有 %2 字节，ROM 之后的部分并不是它的重复。</translation>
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
        <translation>映像每 %1 重复一次：ROM 为 %1；其余部分都是镜像</translation>
    </message>
</context>
<context>
    <name>JobThread</name>
    <message>
        <source>The first read is kept as %1; %2 was not changed.</source>
        <extracomment>%1 is the kept file, %2 the file name chosen for the dump or save.</extracomment>
        <translation>第一次读取的结果已保存为 %1；%2 未被改动。</translation>
    </message>
    <message>
        <source>Not confirmed: the whole first read is kept as %1; %2 was not changed.</source>
        <extracomment>%1 is the kept file, %2 the file name chosen for the dump or save.</extracomment>
        <translation>未确认：完整的第一次读取已保存为 %1；%2 未被改动。</translation>
    </message>
    <message>
        <source>Incomplete file kept: %1 (%2 of %3 banks read).</source>
        <translation>已保留不完整的文件：%1（已读取 %3 个存储块中的 %2 个）。</translation>
    </message>
    <message>
        <source>Removed %1, an incomplete copy from an earlier run.</source>
        <translation>已删除 %1，这是之前一次运行留下的不完整副本。</translation>
    </message>
    <message>
        <source>Removed %1, left by an earlier run that was stopped.</source>
        <extracomment>%1 is a temporary file that a killed program could not remove.</extracomment>
        <translation>已删除 %1，它是此前被中止的运行留下的。</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>Can not create the output file.</source>
        <translation>无法创建输出文件。</translation>
    </message>
    <message>
        <source>The device is in use by another program.</source>
        <translation>设备正被另一个程序使用。</translation>
    </message>
    <message>
        <source>Lost the connection to the device.</source>
        <translation>与设备的连接已断开。</translation>
    </message>
    <message>
        <source>Can not read the input file.</source>
        <translation>无法读取输入文件。</translation>
    </message>
    <message>
        <source>Can not write the output file. Is the disk full?</source>
        <translation>无法写入输出文件，请检查磁盘是否已满。</translation>
    </message>
    <message>
        <source>UNSTABLE: banks %1 read differently (first difference at %2); clean the contacts and dump again.</source>
        <translation>不稳定：存储块 %1 两次读取的结果不同（第一处差异位于 %2）；请清洁卡带触点后重新导出。</translation>
    </message>
    <message>
        <source>UNSTABLE: banks %1 read differently; clean the contacts and dump again.</source>
        <translation>不稳定：存储块 %1 两次读取的结果不同；请清洁卡带触点后重新导出。</translation>
    </message>
    <message>
        <source>%1 is on the cartridge reader itself; copy it to your computer first.</source>
        <extracomment>%1 is the file chosen; the cartridge reader shows itself as a drive.</extracomment>
        <translation>%1 位于卡带读写器本身上；请先将其复制到您的电脑。</translation>
    </message>
    <message>
        <source>%1 is on the cartridge reader itself; choose a file on your computer.</source>
        <extracomment>%1 is the file chosen; the cartridge reader shows itself as a drive.</extracomment>
        <translation>%1 位于卡带读写器本身上；请选择您电脑上的文件。</translation>
    </message>
    <message>
        <source>S</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>毫秒</translation>
    </message>
    <message>
        <source>Start checking,please wait</source>
        <translation>开始校验，请稍候。</translation>
    </message>
    <message>
        <source>Confirmed: a second read of every bank matches.</source>
        <translation>已确认：每个存储块的第二次读取结果都一致。</translation>
    </message>
    <message>
        <source>Confirmed: all %1 reads of every bank match.</source>
        <translation>已确认：每个存储块的全部 %1 次读取结果都一致。</translation>
    </message>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>未找到 WSC 设备。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>设备初始化失败。</translation>
    </message>
    <message>
        <source>Error file size.</source>
        <translation>文件大小错误。</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>没有写入任何文件。</translation>
    </message>
    <message>
        <source>Check error, bolock  :</source>
        <translation>校验错误，偏移量：</translation>
    </message>
</context>
<context>
    <name>ReadROMThread</name>
    <message>
        <source>Start dumping,please wait</source>
        <translation>开始导出，请稍候。</translation>
    </message>
    <message>
        <source>Dump finished, time : </source>
        <translation>导出完成，用时：</translation>
    </message>
    <message>
        <source>Error dump size.</source>
        <translation>导出容量错误。</translation>
    </message>
    <message>
        <source>You stopped the dump. Nothing on the cartridge was changed.</source>
        <translation>您已停止 ROM 转储。卡带上的内容没有任何改动。</translation>
    </message>
    <message>
        <source>Confirmed by the DAT: &quot;%1&quot; in %2</source>
        <translation>已由 DAT 确认：%2 中的“%1”</translation>
    </message>
    <message>
        <source>Reading every bank again to confirm the dump, please wait</source>
        <translation>正在再次读取每个存储块以确认导出结果，请稍候。</translation>
    </message>
    <message>
        <source>Confirming the dump, read %1 of %2</source>
        <translation>正在确认导出结果，第 %1 次读取（共 %2 次）</translation>
    </message>
</context>
<context>
    <name>ReadRamThread</name>
    <message>
        <source>Error save size.</source>
        <translation>存档容量错误。</translation>
    </message>
    <message>
        <source>Not support.</source>
        <translation>不支持此存档类型。</translation>
    </message>
    <message>
        <source>Start reading,please wait</source>
        <translation>开始读取，请稍候。</translation>
    </message>
    <message>
        <source>Read finished, time : </source>
        <translation>读取完成，用时：</translation>
    </message>
    <message>
        <source>You stopped the save read. Nothing on the cartridge was changed.</source>
        <translation>您已停止读取存档。卡带上的内容没有任何改动。</translation>
    </message>
    <message>
        <source>Choose the RAM TYPE and RAM SIZE in the settings, or press Info to take them from the cartridge&apos;s header, then try again.</source>
        <translation>请在设置中选择 RAM 类型和 RAM 容量，或按“信息”从卡带头信息中读取，然后再试。</translation>
    </message>
    <message>
        <source>The save could not be copied to the save vault %1.</source>
        <translation>无法将存档复制到存档库 %1。</translation>
    </message>
    <message>
        <source>Vault copy: %1</source>
        <translation>存档库副本：%1</translation>
    </message>
    <message>
        <source>Reading the save again to confirm it, please wait</source>
        <translation>正在再次读取存档以进行确认，请稍候。</translation>
    </message>
    <message>
        <source>UNSTABLE: banks %1 read differently (first difference at %2); clean the contacts and read the save again.</source>
        <translation>不稳定：存储块 %1 两次读取的结果不同（第一处差异位于 %2）；请清洁卡带触点后重新读取存档。</translation>
    </message>
    <message>
        <source>UNSTABLE: banks %1 read differently; clean the contacts and read the save again.</source>
        <translation>不稳定：存储块 %1 两次读取的结果不同；请清洁卡带触点后重新读取存档。</translation>
    </message>
    <message>
        <source>Confirming the save, read %1 of %2</source>
        <translation>正在确认存档，第 %1 次读取（共 %2 次）</translation>
    </message>
</context>
<context>
    <name>SessionLog</name>
    <message>
        <source>The session log %1 could not be written (%2): the console&apos;s lines from here on are not kept in it.</source>
        <extracomment>%1 the session log&apos;s file, %2 why it could not be written.</extracomment>
        <translation>无法写入会话日志 %1（%2）：此后的控制台内容将不再记录到其中。</translation>
    </message>
</context>
<context>
    <name>SettingWSC</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>ROM SIZE:</source>
        <translation>ROM 容量：</translation>
    </message>
    <message>
        <source>RAM TYPE:</source>
        <translation>RAM 类型：</translation>
    </message>
    <message>
        <source>RAM SIZE:</source>
        <translation>RAM 容量：</translation>
    </message>
    <message>
        <source>BURN TYPE:</source>
        <translation>烧录模式：</translation>
    </message>
    <message>
        <source>Verify the data after writing</source>
        <translation>写入后校验数据</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>无</translation>
    </message>
    <message>
        <source>DUMP READS:</source>
        <extracomment>How many times a dump reads every bank.</extracomment>
        <translation>导出读取次数：</translation>
    </message>
    <message>
        <source>auto</source>
        <extracomment>A dump&apos;s reads: twice, or once when an installed DAT lists the image.</extracomment>
        <translation>自动</translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Kovra Cartridge Driver/Dumper</source>
        <translation>Kovra 卡带驱动/导出工具</translation>
    </message>
    <message>
        <source>Wonderswan Cartridge Dumper</source>
        <translation>WonderSwan 卡带导出工具</translation>
    </message>
    <message>
        <source>Web site: &lt;a href=&quot;https://cartkit.github.io/&quot;&gt;https://cartkit.github.io/&lt;/a&gt;</source>
        <translation>网站：&lt;a href=&quot;https://cartkit.github.io/&quot;&gt;https://cartkit.github.io/&lt;/a&gt;</translation>
    </message>
    <message>
        <source>This program and device, called set, enables to:
- make game backups from owned cartridges and play them on PC,
- transfer game saves between cartridge and PC,
- test written by yourself games directly on console 
  (rewritable cartridge required).
</source>
        <translation>本程序与配套设备可以：
- 备份您拥有的卡带中的游戏，并在电脑上游玩，
- 在卡带与电脑之间传输游戏存档，
- 在主机上直接测试您自己编写的游戏 
  （需要可重写卡带）。
</translation>
    </message>
    <message>
        <source>Session log: %1</source>
        <extracomment>%1 the folder of the session log&apos;s day files.</extracomment>
        <translation>会话日志：%1</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>Kovra Driver 1.0 build - </source>
        <translation>Kovra 驱动程序 1.0 构建 - </translation>
    </message>
    <message>
        <source>WSC</source>
        <translation>WSC</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Stop and close</source>
        <translation>停止并关闭</translation>
    </message>
    <message>
        <source>Keep going</source>
        <translation>继续传输</translation>
    </message>
    <message>
        <source>A transfer is still running. If you stop it now, the cartridge will be left partly written. Stop it and close the window?</source>
        <translation>传输仍在进行。如果现在停止，卡带将处于部分写入的状态。要停止传输并关闭窗口吗？</translation>
    </message>
    <message>
        <source>A transfer is still running. Stop it and close the window?</source>
        <translation>传输仍在进行。要停止传输并关闭窗口吗？</translation>
    </message>
    <message>
        <source>Transfer running</source>
        <translation>正在传输</translation>
    </message>
    <message>
        <source>Saves</source>
        <translation>存档</translation>
    </message>
</context>
<context>
    <name>TabVault</name>
    <message>
        <source>backup</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>read</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Game / time</source>
        <translation>游戏 / 时间</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>CRC32</source>
        <translation>CRC32</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Write back</source>
        <translation>写回</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>Write the chosen save to the cartridge, as Write RAM does!</source>
        <translation>将所选存档写入卡带，与 Write RAM 相同！</translation>
    </message>
    <message>
        <source>Show the chosen game&apos;s folder, or the vault&apos;s!</source>
        <translation>显示所选游戏的文件夹，或存档库的文件夹！</translation>
    </message>
    <message>
        <source>Plain copy beside the ROM</source>
        <translation>ROM 旁的原样副本</translation>
    </message>
    <message>
        <source>Export for emulator…</source>
        <translation>导出给模拟器…</translation>
    </message>
    <message>
        <source>Import from emulator…</source>
        <translation>从模拟器导入…</translation>
    </message>
    <message>
        <source>Write the chosen save where the emulator looks for the game&apos;s save!</source>
        <translation>将所选存档写到模拟器查找该游戏存档的位置！</translation>
    </message>
    <message>
        <source>Copy an emulator&apos;s save into a save file for Write RAM!</source>
        <translation>将模拟器的存档复制为可供 Write RAM 使用的存档文件！</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>文件夹：%1</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>The save vault is empty.</source>
        <translation>存档库是空的。</translation>
    </message>
    <message>
        <source>The game&apos;s ROM image</source>
        <translation>游戏的 ROM 映像</translation>
    </message>
    <message>
        <source>WS/WSC ROM Files (*.ws *.wsc);;All files (*)</source>
        <translation>WS/WSC ROM 文件 (*.ws *.wsc);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>未写入任何内容。</translation>
    </message>
    <message>
        <source>Backup: %1</source>
        <translation>备份：%1</translation>
    </message>
    <message>
        <source>%1 already holds this save: nothing was written.</source>
        <translation>%1 已包含此存档：未写入任何内容。</translation>
    </message>
    <message>
        <source>%1: %2 bytes to %3</source>
        <translation>%1：%2 字节写入 %3</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes; %3 takes %4 bytes for this game, and the %5 bytes past them are not all one value: the game may keep data there. Export the first %4 bytes anyway?</source>
        <translation>%1 有 %2 字节；%3 对此游戏只接受 %4 字节，而其后的 %5 字节并非全为同一值：游戏可能在那里保存了数据。仍然只导出前 %4 字节吗？</translation>
    </message>
    <message>
        <source>Do not export</source>
        <translation>不导出</translation>
    </message>
    <message>
        <source>Export anyway</source>
        <translation>仍然导出</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes; %3 takes %4 bytes for this game. Pad it with %5 bytes of 0xFF (erased SRAM) and export it?</source>
        <translation>%1 有 %2 字节；%3 对此游戏需要 %4 字节。用 %5 字节的 0xFF（已擦除的 SRAM）补足后导出吗？</translation>
    </message>
    <message>
        <source>Pad and export</source>
        <translation>补足并导出</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it? It is kept in the save vault first.</source>
        <translation>%1 已存在。要替换它吗？替换前会先将它保存到存档库。</translation>
    </message>
    <message>
        <source>Do not replace</source>
        <translation>不替换</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Export the save to the folder</source>
        <translation>将存档导出到文件夹</translation>
    </message>
    <message>
        <source>Left out the last %1 bytes, all %2.</source>
        <translation>省略了最后 %1 字节，全部为 %2。</translation>
    </message>
    <message>
        <source>Left out the last %1 bytes, which are not all one value.</source>
        <translation>省略了最后 %1 字节，它们并非全为同一值。</translation>
    </message>
    <message>
        <source>Padded with %1 bytes of 0xFF.</source>
        <translation>已用 %1 字节的 0xFF 补足。</translation>
    </message>
    <message>
        <source>Exported</source>
        <translation>已导出</translation>
    </message>
    <message>
        <source>The emulator&apos;s save</source>
        <translation>模拟器的存档</translation>
    </message>
    <message>
        <source>Emulator saves (*.sav *.ram);;All files (*)</source>
        <translation>模拟器存档 (*.sav *.ram);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Import the save to...</source>
        <translation>将存档导入到...</translation>
    </message>
    <message>
        <source>WS/WSC Save (*.sav)</source>
        <translation>WS/WSC 存档 (*.sav)</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, more than the %3 bytes of SRAM the header of %4 declares: Write RAM would ask before writing it. Import it anyway?</source>
        <translation>%1 有 %2 字节，超过 %4 的文件头声明的 %3 字节 SRAM：Write RAM 在写入前会先询问。仍然导入吗？</translation>
    </message>
    <message>
        <source>Do not import</source>
        <translation>不导入</translation>
    </message>
    <message>
        <source>Import anyway</source>
        <translation>仍然导入</translation>
    </message>
    <message>
        <source>%1 bytes, less than the %2 bytes of SRAM: Write RAM writes these and leaves the rest of the SRAM as it is.</source>
        <translation>%1 字节，少于 %2 字节的 SRAM：Write RAM 会写入这些字节，SRAM 的其余部分保持不变。</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>已导入</translation>
    </message>
</context>
<context>
    <name>TabWSC</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Dump</source>
        <translation>导出 ROM</translation>
    </message>
    <message>
        <source>Read RAM</source>
        <translation>读取 RAM</translation>
    </message>
    <message>
        <source>FLASH</source>
        <translation>烧录</translation>
    </message>
    <message>
        <source>Write RAM</source>
        <translation>写入 RAM</translation>
    </message>
    <message>
        <source>Show cartridge information!</source>
        <translation>显示卡带信息</translation>
    </message>
    <message>
        <source>Dump ROM from cartridge!</source>
        <translation>从卡带导出 ROM</translation>
    </message>
    <message>
        <source>Read SRAM from cartridge!</source>
        <translation>从卡带读取 SRAM</translation>
    </message>
    <message>
        <source>Flash ROM to a writeable cartridge!</source>
        <translation>将 ROM 烧录到可重写卡带</translation>
    </message>
    <message>
        <source>Write SRAM to cartridge!</source>
        <translation>将 SRAM 写入卡带</translation>
    </message>
    <message>
        <source>Kovra Driver Series for WS/WSC 1.0 started.</source>
        <translation>Kovra WS/WSC 驱动程序 1.0 已启动。</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;操作失败。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;操作成功。</translation>
    </message>
    <message>
        <source>Read ROM to...</source>
        <translation>将 ROM 导出到...</translation>
    </message>
    <message>
        <source>WS/WSC Rom (*.ws *.wsc)</source>
        <translation>WS/WSC ROM (*.ws *.wsc)</translation>
    </message>
    <message>
        <source>Reading data from ROM to file:</source>
        <translation>正在导出 ROM 到文件：</translation>
    </message>
    <message>
        <source>Read SRAM to...</source>
        <translation>将 SRAM 读取到...</translation>
    </message>
    <message>
        <source>WS/WSC Save (*.sav)</source>
        <translation>WS/WSC 存档 (*.sav)</translation>
    </message>
    <message>
        <source>Reading save to file:</source>
        <translation>正在读取存档到文件：</translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation>选择存档文件</translation>
    </message>
    <message>
        <source>WS/WSC Save Files (*.sav)</source>
        <translation>WS/WSC 存档文件 (*.sav)</translation>
    </message>
    <message>
        <source>Writing save to cartridge from file:</source>
        <translation>正在从文件向卡带写入存档：</translation>
    </message>
    <message>
        <source>Get ROM File.</source>
        <translation>选择 ROM 文件</translation>
    </message>
    <message>
        <source>WS/WSC ROM Files (*.ws *.wsc)</source>
        <translation>WS/WSC ROM 文件 (*.ws *.wsc)</translation>
    </message>
    <message>
        <source>Writing rom to cartridge from file:</source>
        <translation>正在从文件向卡带烧录 ROM：</translation>
    </message>
    <message>
        <source><byte value="xd"/>
--Flash cart information--</source>
        <translation><byte value="xd"/>
--闪存卡带信息--</translation>
    </message>
    <message>
        <source>FLASH SIZE: </source>
        <translation>闪存容量：</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>FLASH TYPE: LOW SPEED</source>
        <translation>闪存速度：低速</translation>
    </message>
    <message>
        <source>FLASH TYPE: HIGH SPEED</source>
        <translation>闪存速度：高速</translation>
    </message>
    <message>
        <source>FLASH TYPE: FAST SPEED</source>
        <translation>闪存速度：极速</translation>
    </message>
    <message>
        <source>Unknow FLASH SIZE: </source>
        <extracomment>Followed by the unknown flash chip&apos;s maker id.</extracomment>
        <translation>未知闪存芯片，厂商 ID：</translation>
    </message>
    <message>
        <source>.</source>
        <extracomment>Stands between the unknown flash chip&apos;s maker id and its device id.</extracomment>
        <translation>，器件 ID：</translation>
    </message>
    <message>
        <source>Can not detect cartridge infomation.</source>
        <translation>无法识别卡带信息，ROM 容量代码：</translation>
    </message>
    <message>
        <source><byte value="xd"/>
--Game information--</source>
        <translation><byte value="xd"/>
--游戏信息--</translation>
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
        <translation> 字节</translation>
    </message>
    <message>
        <source>RAM TYPE: </source>
        <translation>RAM 类型：</translation>
    </message>
    <message>
        <source>Stopping the transfer. The window closes once it has ended.</source>
        <translation>正在停止传输，传输结束后窗口将自动关闭。</translation>
    </message>
    <message>
        <source>Erasing the flash chip...</source>
        <translation>正在擦除闪存芯片…</translation>
    </message>
    <message>
        <source>%p% - %1 KiB/s - %2 left</source>
        <extracomment>%p% is the bar&apos;s percentage, %1 the rate, %2 the time left as minutes:seconds.</extracomment>
        <translation>%p% - %1 KiB/s - 剩余 %2</translation>
    </message>
    <message>
        <source>ROM size code %1: this flash cartridge is blank (its header is all 0xFF). There is nothing to dump; FLASH writes a game to it.</source>
        <translation>ROM 容量代码 %1：这张闪存卡带是空白的（卡带头全部为 0xFF）。没有可转储的内容；可用“烧录”向其写入游戏。</translation>
    </message>
    <message>
        <source>ROM size code %1: the slot reads as empty. Insert the cartridge firmly (clean its contacts if needed) and press Info again.</source>
        <translation>ROM 容量代码 %1：卡槽读起来是空的。请将卡带插紧（必要时清洁触点），然后再按“信息”。</translation>
    </message>
    <message>
        <source>ROM size code %1 is not a known size: the cartridge may be badly seated or its header unreadable. Reseat it and press Info again.</source>
        <translation>ROM 容量代码 %1 不是已知的容量：卡带可能没有插好，或其头信息无法读取。请重新插好卡带后再按“信息”。</translation>
    </message>
    <message>
        <source>FLASH CHIP: %1 %2</source>
        <extracomment>%1 the flash chip&apos;s maker, %2 its part number.</extracomment>
        <translation>闪存芯片：%1 %2</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>正在停止…</translation>
    </message>
    <message>
        <source>The flash chip (maker %1, device %2) is not a known one, so its size is unknown and the image may not fit. Erase the chip and flash the image anyway?</source>
        <translation>该闪存芯片（厂商 %1，器件 %2）不是已知型号，容量未知，映像可能放不下。仍要擦除芯片并写入映像吗？</translation>
    </message>
    <message>
        <source>The cartridge&apos;s header states no ROM size (code %1): the slot looks empty, or the cartridge is not seated well. A dump would read %2 of whatever the bus shows, not a game.</source>
        <translation>卡带头部没有给出 ROM 容量（代码 %1）：卡槽似乎是空的，或者卡带没有插好。导出只会读取总线上的 %2 任意数据，而不是游戏。</translation>
    </message>
    <message>
        <source>Do not dump</source>
        <translation>不导出</translation>
    </message>
    <message>
        <source>Dump anyway</source>
        <translation>仍然导出</translation>
    </message>
    <message>
        <source>The cartridge&apos;s header states %1; ROM SIZE is set to %2</source>
        <translation>卡带头部标明 %1；ROM 容量设置为 %2</translation>
    </message>
    <message>
        <source>Which size should be dumped?</source>
        <translation>要按哪个容量导出？</translation>
    </message>
    <message>
        <source>Dump %1</source>
        <translation>导出 %1</translation>
    </message>
    <message>
        <source>The cartridge&apos;s header states no ROM size (code %1): the slot looks empty, or the cartridge is not seated well. Writing would send the save to no cartridge, or to one that nothing is known of.</source>
        <translation>卡带头部没有给出 ROM 容量（代码 %1）：卡槽似乎是空的，或者卡带没有插好。写入会把存档发往一个不存在或情况不明的卡带。</translation>
    </message>
    <message>
        <source>The cartridge header could not be read from the device. Writing would send the save to a cartridge that nothing is known of.</source>
        <translation>无法从设备读取卡带头部。写入会把存档发往一个情况不明的卡带。</translation>
    </message>
    <message>
        <source>The cartridge saves to EEPROM (%1 bytes, save type code %2), not to SRAM: writing would not change its save, and would send the file to memory that the game does not use.</source>
        <translation>该卡带的存档在 EEPROM（%1 字节，存档类型代码 %2）中，而不是 SRAM：写入不会改变它的存档，只会把文件发往游戏不使用的存储器。</translation>
    </message>
    <message>
        <source>The cartridge header declares no save memory (save type code %1): writing would send the file to memory that the game does not use.</source>
        <translation>卡带头部声明没有存档存储器（存档类型代码 %1）：写入会把文件发往游戏不使用的存储器。</translation>
    </message>
    <message>
        <source>Nothing has been sent to the cartridge.</source>
        <translation>尚未向卡带发送任何数据。</translation>
    </message>
    <message>
        <source>Do not write</source>
        <translation>不写入</translation>
    </message>
    <message>
        <source>Write anyway</source>
        <translation>仍然写入</translation>
    </message>
    <message>
        <source>The file holds %1 bytes, more than the %2 KiB of SRAM that the cartridge&apos;s header declares: the SRAM would wrap round and keep only the file&apos;s last %2 KiB.</source>
        <translation>该文件有 %1 字节，超过了卡带头部声明的 %2 KiB SRAM：SRAM 会回绕，最终只保留文件的最后 %2 KiB。</translation>
    </message>
    <message>
        <source>Do not erase</source>
        <translation>不擦除</translation>
    </message>
    <message>
        <source>Erase and flash</source>
        <translation>擦除并烧录</translation>
    </message>
    <message>
        <source>PUBLISHER: %1 (%2)</source>
        <extracomment>%1 the publisher&apos;s three-letter code (or &quot;?&quot; when it has none), %2 its id in hex.</extracomment>
        <translation>发行商：%1 (%2)</translation>
    </message>
    <message>
        <source>SERIAL: %1</source>
        <translation>序列号：%1</translation>
    </message>
    <message>
        <source>SRAM %1 fitted (the header states %2)</source>
        <extracomment>%1 the SRAM size on the board, %2 the size the header states, both as the RAM SIZE list shows them.</extracomment>
        <translation>实装 SRAM %1（卡头标明 %2）</translation>
    </message>
    <message>
        <source>corrected: save type 0x02 (SRAM 256 Kbit); the header states %1</source>
        <extracomment>%1 the save type code the header states, in hex.</extracomment>
        <translation>已更正：存档类型 0x02（SRAM 256 Kbit）；卡头标明 %1</translation>
    </message>
    <message>
        <source>corrected: a WonderSwan Color game; the header&apos;s colour flag is missing</source>
        <translation>已更正：WonderSwan Color 游戏；卡头缺少彩色标志</translation>
    </message>
    <message>
        <source>corrected: publisher 0x01 and game id 0x30; the header states %1 and %2</source>
        <extracomment>%1 the publisher id, %2 the game id, both as the header states them, in hex.</extracomment>
        <translation>已更正：发行商 0x01，游戏编号 0x30；卡头标明 %1 和 %2</translation>
    </message>
    <message>
        <source>Confirming</source>
        <extracomment>Before the bar&apos;s text while a dump or a save is read again to confirm it.</extracomment>
        <translation>确认中</translation>
    </message>
    <message>
        <source>Save chip: %1 KiB found by reading, as the header says</source>
        <extracomment>%1 the save chip&apos;s size in KiB, found by reading its memory.</extracomment>
        <translation>存档芯片：读取得知为 %1 KiB，与卡带头一致</translation>
    </message>
    <message>
        <source>Save chip: %1 KiB found by reading (the header says %2 KiB)</source>
        <extracomment>%1 the save chip&apos;s size in KiB, found by reading its memory; %2 the size in use for the header, in KiB.</extracomment>
        <translation>存档芯片：读取得知为 %1 KiB（卡带头为 %2 KiB）</translation>
    </message>
    <message>
        <source>Save chip: size cannot be told by reading</source>
        <translation>存档芯片：无法通过读取判断容量</translation>
    </message>
    <message>
        <source>This save was kept for %1, but the cartridge in the slot is %2, a different game or version: it may not read this save, or may damage it.</source>
        <translation>此存档是为 %1 保存的，但插槽中的卡带是 %2，是不同的游戏或版本：它可能无法读取此存档，或可能损坏它。</translation>
    </message>
    <message>
        <source>Stop waiting</source>
        <translation>停止等待</translation>
    </message>
    <message>
        <source>Stop waiting for the erase now. The chip may be left partly erased and still busy; unplug the device before the next try.</source>
        <translation>立即停止等待擦除。芯片可能只擦除了一部分并且仍在忙碌；下次尝试前请拔下设备。</translation>
    </message>
    <message>
        <source>You chose not to dump: nothing was read from the cartridge.</source>
        <translation>你选择了不导出：没有从卡带读取任何数据。</translation>
    </message>
    <message>
        <source>You chose not to write: nothing was sent to the cartridge.</source>
        <translation>你选择了不写入：没有向卡带发送任何数据。</translation>
    </message>
    <message>
        <source>The slot cannot be read: every byte of the cartridge&apos;s header reads 0x00, as when a dirty contact pulls every data line low. Clean the cartridge&apos;s contacts, reseat it and try again.</source>
        <translation>无法读取卡槽：卡带文件头的每个字节都读为 0x00，就像脏污的触点把所有数据线都拉低了一样。请清洁卡带的触点，重新插好后再试。</translation>
    </message>
    <message>
        <source>A dump would read %1 of whatever the bus shows, not a game.</source>
        <translation>导出只会读取总线上显示的任意 %1 数据，而不是游戏。</translation>
    </message>
    <message>
        <source>FLASH IDS: maker %1, device %2</source>
        <extracomment>%1 the flash chip&apos;s maker id, %2 its device id, both in hex.</extracomment>
        <translation>闪存 ID：厂商 %1，器件 %2</translation>
    </message>
    <message>
        <source>COLOUR: yes (%1)</source>
        <extracomment>%1 the header&apos;s colour byte in hex.</extracomment>
        <translation>彩色：是 (%1)</translation>
    </message>
    <message>
        <source>COLOUR: no (%1)</source>
        <translation>彩色：否 (%1)</translation>
    </message>
    <message>
        <source>GAME ID: %1</source>
        <extracomment>%1 in hex, as the header states it; so the five lines below.</extracomment>
        <translation>游戏 ID：%1</translation>
    </message>
    <message>
        <source>VERSION: %1</source>
        <translation>版本：%1</translation>
    </message>
    <message>
        <source>ROM SIZE CODE: %1</source>
        <translation>ROM 大小代码：%1</translation>
    </message>
    <message>
        <source>SAVE TYPE CODE: %1</source>
        <translation>存档类型代码：%1</translation>
    </message>
    <message>
        <source>FLAGS: %1</source>
        <translation>标志：%1</translation>
    </message>
    <message>
        <source>MAPPER: %1</source>
        <translation>映射器：%1</translation>
    </message>
    <message>
        <source>CHECKSUM: %1 (as the header states it; a dump checks it against the ROM)</source>
        <extracomment>%1 the 16-bit checksum the header states, in hex.</extracomment>
        <translation>校验和：%1（卡带头中记录的值；导出时会与 ROM 核对）</translation>
    </message>
    <message>
        <source>a directory</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>a FIFO, a device or a socket</source>
        <translation>FIFO、设备或套接字</translation>
    </message>
    <message>
        <source>%1 is not a regular file (%2): choose a file to write.</source>
        <extracomment>%1 is the file chosen, %2 what it is instead.</extracomment>
        <translation>%1 不是普通文件（%2）：请选择要写入的文件。</translation>
    </message>
    <message>
        <source>%1 is not a regular file (%2): choose a file to read.</source>
        <translation>%1 不是普通文件（%2）：请选择要读取的文件。</translation>
    </message>
    <message>
        <source>Back up cartridge</source>
        <translation>备份卡带</translation>
    </message>
    <message>
        <source>Dump the ROM and read the save into a folder of the game&apos;s, with a report!</source>
        <translation>将 ROM 和存档连同报告一起读取到该游戏的文件夹中！</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>打开文件夹</translation>
    </message>
    <message>
        <source>The cartridge header states no ROM size: is the slot empty? Nothing was backed up.</source>
        <translation>卡带头未标明 ROM 大小：卡槽是空的吗？未备份任何内容。</translation>
    </message>
    <message>
        <source>Back up cartridge to...</source>
        <translation>将卡带备份到...</translation>
    </message>
    <message>
        <source>The folder %1 could not be made or written.</source>
        <translation>无法创建或写入文件夹 %1。</translation>
    </message>
    <message>
        <source>Backing up, 1 of 2: the ROM</source>
        <translation>正在备份，第 1 步（共 2 步）：ROM</translation>
    </message>
    <message>
        <source>Nothing was backed up: no folder was made.</source>
        <translation>未备份任何内容：没有创建文件夹。</translation>
    </message>
    <message>
        <source>Backing up, 2 of 2: the save</source>
        <translation>正在备份，第 2 步（共 2 步）：存档</translation>
    </message>
    <message>
        <source>No folder for %1 could be made in %2: nothing was backed up.</source>
        <translation>无法在 %2 中为 %1 创建文件夹：未备份任何内容。</translation>
    </message>
    <message>
        <source>Backup: %1</source>
        <translation>备份：%1</translation>
    </message>
    <message>
        <source>%1 already exists: this backup is in %2.</source>
        <translation>%1 已存在：本次备份位于 %2。</translation>
    </message>
    <message>
        <source>%1 could not be moved into the backup&apos;s folder.</source>
        <translation>无法将 %1 移入备份文件夹。</translation>
    </message>
    <message>
        <source>The report could not be written to %1.</source>
        <translation>无法将报告写入 %1。</translation>
    </message>
    <message>
        <source>The save is not in the backup: the cartridge saves to EEPROM, which cannot be read. The ROM and the report are.</source>
        <translation>备份中没有存档：该卡带的存档在 EEPROM 中，无法读取。ROM 和报告已备份。</translation>
    </message>
    <message>
        <source>The save is not in the backup: it read differently between its reads. The ROM and the report are.</source>
        <translation>备份中没有存档：多次读取的结果不一致。ROM 和报告已备份。</translation>
    </message>
    <message>
        <source>The save is not in the backup: you stopped its read. The ROM and the report are.</source>
        <translation>备份中没有存档：您停止了存档的读取。ROM 和报告已备份。</translation>
    </message>
    <message>
        <source>The save is not in the backup: its read failed. The ROM and the report are.</source>
        <translation>备份中没有存档：存档读取失败。ROM 和报告已备份。</translation>
    </message>
</context>
<context>
    <name>WriteFlashThread</name>
    <message>
        <source>Can not flash rewriteable wsc cartridge.</source>
        <translation>无法烧录：未检测到可重写 WSC 卡带。</translation>
    </message>
    <message>
        <source>Time out. connection is not good.</source>
        <translation>超时，连接不良。</translation>
    </message>
    <message>
        <source>Time out! Please try stable burn/flash mode!</source>
        <translation>超时。请改用 STABLE（稳定）烧录模式重试。</translation>
    </message>
    <message>
        <source>Eraseing rewriteable cartridge, please wait.</source>
        <translation>正在擦除可重写卡带，请稍候。</translation>
    </message>
    <message>
        <source>Eraseing finished, time : </source>
        <translation>擦除完成，用时：</translation>
    </message>
    <message>
        <source>Start flashing,please wait</source>
        <translation>开始烧录，请稍候。</translation>
    </message>
    <message>
        <source>Flashing finished, time : </source>
        <translation>烧录完成，用时：</translation>
    </message>
    <message>
        <source>The image is larger than the flash chip.</source>
        <translation>镜像文件超出闪存芯片的容量。</translation>
    </message>
    <message>
        <source>The chip may be partly erased.</source>
        <translation>芯片可能已被部分擦除。</translation>
    </message>
    <message>
        <source>The chip was erased and now holds %1 of the %2 banks of the image.</source>
        <translation>芯片已被擦除，现在只含有映像 %2 个存储块中的 %1 个。</translation>
    </message>
    <message>
        <source>A ROM file must hold whole 64 KiB banks, from 64 KiB up to 16 MiB; this one has %1 bytes. Choose a complete ROM image.</source>
        <translation>ROM 文件必须由完整的 64 KiB 存储块组成，大小在 64 KiB 到 16 MiB 之间；此文件为 %1 字节。请选择完整的 ROM 映像。</translation>
    </message>
    <message>
        <source>You stopped the flash write before the erase: nothing on the cartridge was changed.</source>
        <translation>您在擦除之前停止了烧录：卡带上的内容没有任何改动。</translation>
    </message>
    <message>
        <source>You stopped it: the whole image was programmed, but not checked.</source>
        <translation>您已停止：整个映像已烧录完毕，但未经校验。</translation>
    </message>
    <message>
        <source>You stopped the flash write: the chip was erased and now holds %1 of the %2 banks of the image.</source>
        <translation>您已停止烧录：芯片已被擦除，现在只含有映像 %2 个存储块中的 %1 个。</translation>
    </message>
    <message>
        <source>The flash chip is not a known one, so its size is unknown. It was not erased.</source>
        <translation>该闪存芯片不是已知型号，容量未知。芯片未被擦除。</translation>
    </message>
    <message>
        <source>You stopped waiting, but the erase was started and did not finish: the chip may be partly erased and still busy; unplug the device before the next try.</source>
        <translation>你已停止等待，但擦除已开始且未完成：芯片可能只擦除了一部分，并且仍在忙碌；下次尝试前请拔下设备。</translation>
    </message>
    <message>
        <source>The flash write will stop when the erase ends, since stopping now would leave the chip partly erased. Stop again to stop waiting now.</source>
        <translation>擦除结束后将停止写入闪存，因为现在停止会使芯片只擦除了一部分。再次停止可立即停止等待。</translation>
    </message>
    <message>
        <source>Nothing on the cartridge was changed.</source>
        <translation>卡带上的内容没有任何改动。</translation>
    </message>
    <message>
        <source>The image (%1 bytes) is larger than the flash chip (%2 bytes): nothing on the cartridge was changed.</source>
        <translation>映像（%1 字节）大于闪存芯片（%2 字节）：卡带上的内容没有任何改动。</translation>
    </message>
    <message>
        <source>The erase command was not sent: nothing on the cartridge was changed.</source>
        <translation>擦除命令没有发出：卡带上的内容没有任何改动。</translation>
    </message>
</context>
<context>
    <name>WriteRamThread</name>
    <message>
        <source>Start writing,please wait</source>
        <translation>开始写入，请稍候。</translation>
    </message>
    <message>
        <source>Writing finished, time : </source>
        <translation>写入完成，用时：</translation>
    </message>
    <message>
        <source>%1 of %2 banks of the save were written.</source>
        <translation>存档的 %2 个存储块中已写入 %1 个。</translation>
    </message>
    <message>
        <source>You stopped it: the whole save was written, but not checked.</source>
        <translation>您已停止：整个存档已写入，但未经校验。</translation>
    </message>
    <message>
        <source>You stopped the save write: %1 of %2 banks of the save were written; the rest of the cartridge&apos;s save is as it was.</source>
        <translation>您已停止写入存档：存档的 %2 个存储块中已写入 %1 个；卡带存档的其余部分保持原样。</translation>
    </message>
    <message>
        <source>Nothing was written to the cartridge.</source>
        <translation>未向卡带写入任何数据。</translation>
    </message>
    <message>
        <source>The backup could not be kept in the save vault %1.</source>
        <translation>无法将备份保存到存档库 %1。</translation>
    </message>
    <message>
        <source>Backing up the current save, please wait</source>
        <translation>正在备份当前存档，请稍候。</translation>
    </message>
    <message>
        <source>Backup: %1</source>
        <translation>备份：%1</translation>
    </message>
    <message>
        <source>You stopped the save write during the backup: nothing was written to the cartridge.</source>
        <translation>您在备份期间停止了存档写入：未向卡带写入任何数据。</translation>
    </message>
    <message>
        <source>Reading the save again to confirm the backup, please wait</source>
        <translation>正在再次读取存档以确认备份，请稍候。</translation>
    </message>
    <message>
        <source>UNSTABLE: the backup&apos;s reads of banks %1 differed (first difference at %2); the save on the cartridge was not changed and no backup was kept.</source>
        <translation>不稳定：备份时对存储块 %1 的读取结果不一致（第一处差异位于 %2）；卡带上的存档没有被改动，也没有保存备份。</translation>
    </message>
    <message>
        <source>UNSTABLE: the backup&apos;s reads of banks %1 differed; the save on the cartridge was not changed and no backup was kept.</source>
        <translation>不稳定：备份时对存储块 %1 的读取结果不一致；卡带上的存档没有被改动，也没有保存备份。</translation>
    </message>
    <message>
        <source>Clean the contacts and write the save again.</source>
        <translation>请清洁卡带触点后重新写入存档。</translation>
    </message>
    <message>
        <source>Confirming the backup, read %1 of %2</source>
        <translation>正在确认备份，第 %1 次读取（共 %2 次）</translation>
    </message>
    <message>
        <source>The save was written, but its check failed at %1; no backup was made before the write.</source>
        <extracomment>%1 is an offset in the save, such as 0x010000.</extracomment>
        <translation>存档已写入，但在 %1 处校验失败；写入前没有做备份。</translation>
    </message>
    <message>
        <source>The save was written, but its check failed at %1: the backup is at %2.</source>
        <extracomment>%1 is an offset in the save, such as 0x010000; %2 the backup&apos;s file.</extracomment>
        <translation>存档已写入，但在 %1 处校验失败：备份位于 %2。</translation>
    </message>
    <message>
        <source>A save file must hold 1 to 65536 bytes, or whole 64 KiB banks up to %2 bytes; this one has %1 bytes. Choose the right save file.</source>
        <translation>存档文件必须为 1 到 65536 字节，或由完整的 64 KiB 存储块组成且不超过 %2 字节；此文件为 %1 字节。请选择正确的存档文件。</translation>
    </message>
</context>
</TS>
