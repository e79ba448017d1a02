<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>CMainFrame</name>
    <message>
        <source>Now playing status so do stop the play status then Continue</source>
        <extracomment>English in every language, as the window has always said it.</extracomment>
        <translation>Now playing status so do stop the play status then Continue</translation>
    </message>
    <message>
        <source>Width of the PC folders</source>
        <translation>PC 폴더 창의 너비</translation>
    </message>
    <message>
        <source>Height of the PC files</source>
        <translation>PC 파일 창의 높이</translation>
    </message>
    <message>
        <source>Width of the memory view</source>
        <translation>메모리 창의 너비</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>명령</translation>
    </message>
</context>
<context>
    <name>CMediaPlayer2</name>
    <message>
        <source>the media framework has no player (playbin)</source>
        <translation>미디어 프레임워크에 재생기(playbin)가 없습니다</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>알 수 없는 오류</translation>
    </message>
</context>
<context>
    <name>CMp3ListView</name>
    <message>
        <source>Filename</source>
        <translation>파일명</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>크기</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>종류</translation>
    </message>
    <message>
        <source>Player files</source>
        <translation>플레이어 파일</translation>
    </message>
    <message>
        <source>No player answers on %1</source>
        <translation>플레이어가 응답하지 않습니다: %1</translation>
    </message>
    <message>
        <source>To start the simulated player: systemctl --user enable --now playersim.socket</source>
        <translation>가상 플레이어를 시작하려면: systemctl --user enable --now playersim.socket</translation>
    </message>
    <message>
        <source>or, in a terminal: playersim --dir ~/player &amp;</source>
        <translation>또는 터미널에서: playersim --dir ~/player &amp;</translation>
    </message>
    <message>
        <source>To start the simulated player there: playersim --dir ~/player --device %1 &amp;</source>
        <translation>그 경로에서 가상 플레이어를 시작하려면: playersim --dir ~/player --device %1 &amp;</translation>
    </message>
</context>
<context>
    <name>CMp3TreeView</name>
    <message>
        <source>Internal Memory</source>
        <translation>Internal Memory</translation>
    </message>
    <message>
        <source>External Memory</source>
        <translation>External Memory</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Internal Memory picture</source>
        <translation>내장 메모리 그림</translation>
    </message>
    <message>
        <source>External Memory picture</source>
        <translation>외장 메모리 그림</translation>
    </message>
    <message>
        <source>chosen (an open folder)</source>
        <translation>선택됨 (열린 폴더)</translation>
    </message>
    <message>
        <source>not chosen (a closed folder)</source>
        <translation>선택 안 됨 (닫힌 폴더)</translation>
    </message>
</context>
<context>
    <name>CPcListView</name>
    <message>
        <source>Filename</source>
        <translation>파일명</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>크기</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>종류</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>날짜</translation>
    </message>
    <message>
        <source>PC files</source>
        <translation>PC 파일</translation>
    </message>
    <message>
        <source>%1 cannot be played: %2</source>
        <translation>%1 파일을 재생할 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Playing</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Convert to Mp3</source>
        <translation>Convert to Mp3</translation>
    </message>
</context>
<context>
    <name>CPcTreeView</name>
    <message>
        <source>PC folders</source>
        <translation>PC 폴더</translation>
    </message>
    <message>
        <source>Show Hidden Folders</source>
        <translation>숨은 폴더 보기</translation>
    </message>
</context>
<context>
    <name>CSkinDlg</name>
    <message>
        <source>Explorer Skin</source>
        <translation>Explorer Skin</translation>
    </message>
    <message>
        <source>File List Skin</source>
        <translation>File List Skin</translation>
    </message>
    <message>
        <source>Player Skin</source>
        <translation>Player Skin</translation>
    </message>
    <message>
        <source>Setup Environment</source>
        <extracomment>The dialog reads in English in every language, its screen reader names too.</extracomment>
        <translation>Setup Environment</translation>
    </message>
    <message>
        <source>Choose the %1</source>
        <translation>%1 선택</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>No file chosen</source>
        <translation>선택한 파일 없음</translation>
    </message>
</context>
<context>
    <name>CTopView</name>
    <message>
        <source>DownLoad</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>Download selected files to player</source>
        <translation>Mp3파일이나 일반 파일을 다운로드합니다.</translation>
    </message>
    <message>
        <source>UpLoad</source>
        <translation>업로드</translation>
    </message>
    <message>
        <source>Upload selected files from player</source>
        <translation>메모리(또는 MMC)내의 파일을 컴퓨터로 업로드합니다.</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>포맷</translation>
    </message>
    <message>
        <source>Initialize memory</source>
        <translation>메모리(또는 MMC) 전체를 초기화합니다.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Delete selected files</source>
        <translation>메모리(또는 MMC)내의 파일을 삭제합니다.</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>파일변환</translation>
    </message>
    <message>
        <source>Convert G.726 voice file to Mp3 file</source>
        <translation>음성파일을 MP3파일로 변환합니다.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>작업끝내기</translation>
    </message>
    <message>
        <source>Terminate program</source>
        <translation>프로그램을 종료합니다.</translation>
    </message>
    <message>
        <source>Environment</source>
        <translation>환경설정</translation>
    </message>
    <message>
        <source>Change background images</source>
        <translation>배경그림을 설정합니다.</translation>
    </message>
    <message>
        <source>All File Select</source>
        <translation>All File Select</translation>
    </message>
    <message>
        <source>Audio File Only</source>
        <translation>Audio File Only</translation>
    </message>
</context>
<context>
    <name>CWorkProcess</name>
    <message>
        <source>Transfer progress</source>
        <translation>전송 진행</translation>
    </message>
    <message>
        <source>Current</source>
        <extracomment>English in every language, as the dialog has always read (so are Total, KByte/s, Remain Time and Cancel).</extracomment>
        <translation>Current</translation>
    </message>
    <message>
        <source>File / files</source>
        <translation>파일 번호 / 파일 수</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>KByte/s</source>
        <translation>KByte/s</translation>
    </message>
    <message>
        <source>Remain Time</source>
        <translation>Remain Time</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ConversionHandoff</name>
    <message>
        <source>This voice file has a path too long for the converter (511 bytes at most) and is left out: %1</source>
        <translation>이 음성 파일은 경로가 변환기에 너무 길어(최대 511바이트) 빠집니다: %1</translation>
    </message>
    <message>
        <source>These %1 voice files have paths too long for the converter (511 bytes at most) and are left out: %2</source>
        <translation>음성 파일 %1개는 경로가 변환기에 너무 길어(최대 511바이트) 빠집니다: %2</translation>
    </message>
    <message>
        <source>Voice file(s) not found</source>
        <extracomment>English in every language, as the window has always said it (so is its caption).</extracomment>
        <translation>Voice file(s) not found</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>The converter does not answer: no voice file was handed over</source>
        <translation>변환기가 응답하지 않습니다: 음성 파일을 넘기지 못했습니다</translation>
    </message>
    <message>
        <source>The converter does not answer: %1 was not handed over</source>
        <translation>변환기가 응답하지 않습니다: %1 파일을 넘기지 못했습니다</translation>
    </message>
    <message>
        <source>Can&apos;t find Convertor Window</source>
        <extracomment>English in every language, as the window has always said it.</extracomment>
        <translation>Can&apos;t find Convertor Window</translation>
    </message>
</context>
<context>
    <name>DesktopTexts</name>
    <message>
        <source>%1 and %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 외 %2개</translation>
    </message>
    <message>
        <source>%1 is not a regular file: it is not downloaded.</source>
        <translation>%1은(는) 일반 파일이 아니므로 다운로드하지 않습니다.</translation>
    </message>
    <message>
        <source>%1 dropped items are not regular files and are not downloaded: %2.</source>
        <translation>끌어 놓은 항목 %1개는 일반 파일이 아니므로 다운로드하지 않습니다: %2.</translation>
    </message>
    <message>
        <source>The system has no folder watches left: changes to the folders are looked for every 2 seconds.</source>
        <translation>시스템에 남은 폴더 감시가 없어 폴더의 변경은 2초마다 확인합니다.</translation>
    </message>
    <message>
        <source>The file manager did not take the dragged files: they are left in %1 until the next drag.</source>
        <translation>파일 관리자가 끌어 놓은 파일을 가져가지 않았습니다. 파일은 다음에 끌 때까지 %1 에 있습니다.</translation>
    </message>
</context>
<context>
    <name>FrameStatusBar</name>
    <message>
        <source>Progress</source>
        <translation>진행</translation>
    </message>
    <message>
        <source>Transfer rate</source>
        <translation>전송 속도</translation>
    </message>
    <message>
        <source>State</source>
        <translation>상태</translation>
    </message>
    <message>
        <source>Total memory</source>
        <translation>전체 메모리</translation>
    </message>
    <message>
        <source>Used memory</source>
        <translation>사용한 메모리</translation>
    </message>
    <message>
        <source>Available memory</source>
        <translation>남은 메모리</translation>
    </message>
    <message>
        <source>Empty pane</source>
        <translation>빈 칸</translation>
    </message>
    <message>
        <source>Selected size</source>
        <translation>선택한 크기</translation>
    </message>
</context>
<context>
    <name>PcFileTexts</name>
    <message>
        <source>%1 File</source>
        <translation>%1 File</translation>
    </message>
    <message>
        <source>Selected Size = %1MB</source>
        <translation>Selected Size = %1MB</translation>
    </message>
</context>
<context>
    <name>PcPlaces</name>
    <message>
        <source>Home</source>
        <translation>홈</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>음악</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>바탕 화면</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>다운로드</translation>
    </message>
</context>
<context>
    <name>SetupEnvironment</name>
    <message>
        <source>Bitmap File(*.bmp)</source>
        <translation>Bitmap File(*.bmp)</translation>
    </message>
</context>
</TS>
