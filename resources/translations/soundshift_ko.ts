<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>SoundShift</name>
    <message>
        <source>Another converter is running already; this one ends.</source>
        <extracomment>English in every language, as the converter has always said it.</extracomment>
        <translation>Another converter is running already; this one ends.</translation>
    </message>
    <message>
        <source>PlayerDesk cannot reach the converter: %1. This one ends.</source>
        <extracomment>English in every language, as the converter has always said it.</extracomment>
        <translation>PlayerDesk cannot reach the converter: %1. This one ends.</translation>
    </message>
</context>
<context>
    <name>soundshift::GenreList</name>
    <message>
        <source>Blues</source>
        <extracomment>The genre names read in English in every language, as the list has always shown them.</extracomment>
        <translation>Blues</translation>
    </message>
    <message>
        <source>Classic Rock</source>
        <translation>Classic Rock</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>Dance</source>
        <translation>Dance</translation>
    </message>
    <message>
        <source>Disco</source>
        <translation>Disco</translation>
    </message>
    <message>
        <source>Funk</source>
        <translation>Funk</translation>
    </message>
    <message>
        <source>Grunge</source>
        <translation>Grunge</translation>
    </message>
    <message>
        <source>Hip-Hop</source>
        <translation>Hip-Hop</translation>
    </message>
    <message>
        <source>Jazz</source>
        <translation>Jazz</translation>
    </message>
    <message>
        <source>Metal</source>
        <translation>Metal</translation>
    </message>
    <message>
        <source>New Age</source>
        <translation>New Age</translation>
    </message>
    <message>
        <source>Oldies</source>
        <translation>Oldies</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Pop</source>
        <translation>Pop</translation>
    </message>
    <message>
        <source>R&amp;B</source>
        <translation>R&amp;B</translation>
    </message>
    <message>
        <source>Rap</source>
        <translation>Rap</translation>
    </message>
    <message>
        <source>Reggae</source>
        <translation>Reggae</translation>
    </message>
    <message>
        <source>Rock</source>
        <translation>Rock</translation>
    </message>
    <message>
        <source>Techno</source>
        <translation>Techno</translation>
    </message>
    <message>
        <source>Industrial</source>
        <translation>Industrial</translation>
    </message>
    <message>
        <source>Alternative</source>
        <translation>Alternative</translation>
    </message>
    <message>
        <source>Ska</source>
        <translation>Ska</translation>
    </message>
    <message>
        <source>Death Metal</source>
        <translation>Death Metal</translation>
    </message>
    <message>
        <source>Pranks</source>
        <translation>Pranks</translation>
    </message>
    <message>
        <source>Soundtrack</source>
        <translation>Soundtrack</translation>
    </message>
    <message>
        <source>Euro-Techno</source>
        <translation>Euro-Techno</translation>
    </message>
    <message>
        <source>Ambient</source>
        <translation>Ambient</translation>
    </message>
    <message>
        <source>Trip-Hop</source>
        <translation>Trip-Hop</translation>
    </message>
    <message>
        <source>Vocal</source>
        <translation>Vocal</translation>
    </message>
    <message>
        <source>Jazz+Funk</source>
        <translation>Jazz+Funk</translation>
    </message>
    <message>
        <source>Fusion</source>
        <translation>Fusion</translation>
    </message>
    <message>
        <source>Trance</source>
        <translation>Trance</translation>
    </message>
    <message>
        <source>Classical</source>
        <translation>Classical</translation>
    </message>
    <message>
        <source>Instrumental</source>
        <translation>Instrumental</translation>
    </message>
    <message>
        <source>Acid</source>
        <translation>Acid</translation>
    </message>
    <message>
        <source>House</source>
        <translation>House</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>Sound Clip</source>
        <translation>Sound Clip</translation>
    </message>
    <message>
        <source>Gospel</source>
        <translation>Gospel</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>Noise</translation>
    </message>
    <message>
        <source>AlternRock</source>
        <translation>AlternRock</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bass</translation>
    </message>
    <message>
        <source>Soul</source>
        <translation>Soul</translation>
    </message>
    <message>
        <source>Punk</source>
        <translation>Punk</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Meditative</source>
        <translation>Meditative</translation>
    </message>
    <message>
        <source>Instrumental Pop</source>
        <translation>Instrumental Pop</translation>
    </message>
    <message>
        <source>Instrumental Rock</source>
        <translation>Instrumental Rock</translation>
    </message>
    <message>
        <source>Ethnic</source>
        <translation>Ethnic</translation>
    </message>
    <message>
        <source>Gothic</source>
        <translation>Gothic</translation>
    </message>
    <message>
        <source>Darkwave</source>
        <translation>Darkwave</translation>
    </message>
    <message>
        <source>Techno-Industrial</source>
        <translation>Techno-Industrial</translation>
    </message>
    <message>
        <source>Electronic</source>
        <translation>Electronic</translation>
    </message>
    <message>
        <source>Pop-Folk</source>
        <translation>Pop-Folk</translation>
    </message>
    <message>
        <source>Eurodance</source>
        <translation>Eurodance</translation>
    </message>
    <message>
        <source>Dream</source>
        <translation>Dream</translation>
    </message>
    <message>
        <source>Southern Rock</source>
        <translation>Southern Rock</translation>
    </message>
    <message>
        <source>Comedy</source>
        <translation>Comedy</translation>
    </message>
    <message>
        <source>Cult</source>
        <translation>Cult</translation>
    </message>
    <message>
        <source>Gangsta</source>
        <translation>Gangsta</translation>
    </message>
    <message>
        <source>Top 40</source>
        <translation>Top 40</translation>
    </message>
    <message>
        <source>Christian Rap</source>
        <translation>Christian Rap</translation>
    </message>
    <message>
        <source>Pop/Funk</source>
        <translation>Pop/Funk</translation>
    </message>
    <message>
        <source>Jungle</source>
        <translation>Jungle</translation>
    </message>
    <message>
        <source>Native American</source>
        <translation>Native American</translation>
    </message>
    <message>
        <source>Cabaret</source>
        <translation>Cabaret</translation>
    </message>
    <message>
        <source>New Wave</source>
        <translation>New Wave</translation>
    </message>
    <message>
        <source>Psychadelic</source>
        <translation>Psychadelic</translation>
    </message>
    <message>
        <source>Rave</source>
        <translation>Rave</translation>
    </message>
    <message>
        <source>Showtunes</source>
        <translation>Showtunes</translation>
    </message>
    <message>
        <source>Trailer</source>
        <translation>Trailer</translation>
    </message>
    <message>
        <source>Lo-Fi</source>
        <translation>Lo-Fi</translation>
    </message>
    <message>
        <source>Tribal</source>
        <translation>Tribal</translation>
    </message>
    <message>
        <source>Acid Punk</source>
        <translation>Acid Punk</translation>
    </message>
    <message>
        <source>Acid Jazz</source>
        <translation>Acid Jazz</translation>
    </message>
    <message>
        <source>Polka</source>
        <translation>Polka</translation>
    </message>
    <message>
        <source>Retro</source>
        <translation>Retro</translation>
    </message>
    <message>
        <source>Musical</source>
        <translation>Musical</translation>
    </message>
    <message>
        <source>Rock &amp; Roll</source>
        <translation>Rock &amp; Roll</translation>
    </message>
    <message>
        <source>Hard Rock</source>
        <translation>Hard Rock</translation>
    </message>
    <message>
        <source>Folk</source>
        <translation>Folk</translation>
    </message>
    <message>
        <source>Folk-Rock</source>
        <translation>Folk-Rock</translation>
    </message>
    <message>
        <source>National Folk</source>
        <translation>National Folk</translation>
    </message>
    <message>
        <source>Swing</source>
        <translation>Swing</translation>
    </message>
    <message>
        <source>Fast Fusion</source>
        <translation>Fast Fusion</translation>
    </message>
    <message>
        <source>Bebob</source>
        <translation>Bebob</translation>
    </message>
    <message>
        <source>Latin</source>
        <translation>Latin</translation>
    </message>
    <message>
        <source>Revival</source>
        <translation>Revival</translation>
    </message>
    <message>
        <source>Celtic</source>
        <translation>Celtic</translation>
    </message>
    <message>
        <source>Bluegrass</source>
        <translation>Bluegrass</translation>
    </message>
    <message>
        <source>Avantgarde</source>
        <translation>Avantgarde</translation>
    </message>
    <message>
        <source>Gothic Rock</source>
        <translation>Gothic Rock</translation>
    </message>
    <message>
        <source>Progressive Rock</source>
        <translation>Progressive Rock</translation>
    </message>
    <message>
        <source>Psychedelic Rock</source>
        <translation>Psychedelic Rock</translation>
    </message>
    <message>
        <source>Symphonic Rock</source>
        <translation>Symphonic Rock</translation>
    </message>
    <message>
        <source>Slow Rock</source>
        <translation>Slow Rock</translation>
    </message>
    <message>
        <source>Big Band</source>
        <translation>Big Band</translation>
    </message>
    <message>
        <source>Chorus</source>
        <translation>Chorus</translation>
    </message>
    <message>
        <source>Easy Listening</source>
        <translation>Easy Listening</translation>
    </message>
    <message>
        <source>Acoustic </source>
        <translation>Acoustic </translation>
    </message>
    <message>
        <source>Humour</source>
        <translation>Humour</translation>
    </message>
    <message>
        <source>Speech</source>
        <translation>Speech</translation>
    </message>
    <message>
        <source>Chanson</source>
        <translation>Chanson</translation>
    </message>
    <message>
        <source>Opera</source>
        <translation>Opera</translation>
    </message>
    <message>
        <source>Chamber Music</source>
        <translation>Chamber Music</translation>
    </message>
    <message>
        <source>Sonata</source>
        <translation>Sonata</translation>
    </message>
    <message>
        <source>Symphony</source>
        <translation>Symphony</translation>
    </message>
    <message>
        <source>Booty Bass</source>
        <translation>Booty Bass</translation>
    </message>
    <message>
        <source>Primus</source>
        <translation>Primus</translation>
    </message>
    <message>
        <source>Porn Groove</source>
        <translation>Porn Groove</translation>
    </message>
    <message>
        <source>Satire</source>
        <translation>Satire</translation>
    </message>
    <message>
        <source>Slow Jam</source>
        <translation>Slow Jam</translation>
    </message>
    <message>
        <source>Club</source>
        <translation>Club</translation>
    </message>
    <message>
        <source>Tango</source>
        <translation>Tango</translation>
    </message>
    <message>
        <source>Samba</source>
        <translation>Samba</translation>
    </message>
    <message>
        <source>Folklore</source>
        <translation>Folklore</translation>
    </message>
    <message>
        <source>Ballad</source>
        <translation>Ballad</translation>
    </message>
    <message>
        <source>Power Ballad</source>
        <translation>Power Ballad</translation>
    </message>
    <message>
        <source>Rhythmic Soul</source>
        <translation>Rhythmic Soul</translation>
    </message>
    <message>
        <source>Freestyle</source>
        <translation>Freestyle</translation>
    </message>
    <message>
        <source>Duet</source>
        <translation>Duet</translation>
    </message>
    <message>
        <source>Punk Rock</source>
        <translation>Punk Rock</translation>
    </message>
    <message>
        <source>Drum Solo</source>
        <translation>Drum Solo</translation>
    </message>
    <message>
        <source>A capella</source>
        <translation>A capella</translation>
    </message>
    <message>
        <source>Euro-House</source>
        <translation>Euro-House</translation>
    </message>
    <message>
        <source>Dance Hall</source>
        <translation>Dance Hall</translation>
    </message>
    <message>
        <source>Goa</source>
        <translation>Goa</translation>
    </message>
    <message>
        <source>Drum &amp; Bass</source>
        <translation>Drum &amp; Bass</translation>
    </message>
    <message>
        <source>Club-House</source>
        <translation>Club-House</translation>
    </message>
    <message>
        <source>Hardcore</source>
        <translation>Hardcore</translation>
    </message>
    <message>
        <source>Terror</source>
        <translation>Terror</translation>
    </message>
    <message>
        <source>Indie</source>
        <translation>Indie</translation>
    </message>
    <message>
        <source>BritPop</source>
        <translation>BritPop</translation>
    </message>
    <message>
        <source>Afro-Punk</source>
        <translation>Afro-Punk</translation>
    </message>
    <message>
        <source>Polsk Punk</source>
        <translation>Polsk Punk</translation>
    </message>
    <message>
        <source>Beat</source>
        <translation>Beat</translation>
    </message>
    <message>
        <source>Christian Gangsta</source>
        <translation>Christian Gangsta</translation>
    </message>
    <message>
        <source>Heavy Metal</source>
        <translation>Heavy Metal</translation>
    </message>
    <message>
        <source>Black Metal</source>
        <translation>Black Metal</translation>
    </message>
    <message>
        <source>Crossover</source>
        <translation>Crossover</translation>
    </message>
    <message>
        <source>Contemporary C</source>
        <translation>Contemporary C</translation>
    </message>
    <message>
        <source>Christian Rock</source>
        <translation>Christian Rock</translation>
    </message>
    <message>
        <source>Merengue</source>
        <translation>Merengue</translation>
    </message>
    <message>
        <source>Salsa</source>
        <translation>Salsa</translation>
    </message>
    <message>
        <source>Thrash Metal</source>
        <translation>Thrash Metal</translation>
    </message>
    <message>
        <source>Anime</source>
        <translation>Anime</translation>
    </message>
    <message>
        <source>JPop</source>
        <translation>JPop</translation>
    </message>
    <message>
        <source>SynthPop</source>
        <translation>SynthPop</translation>
    </message>
</context>
<context>
    <name>soundshift::frmDialog</name>
    <message>
        <source>16 kbps</source>
        <translation>16 kbps</translation>
    </message>
    <message>
        <source>24 kbps</source>
        <translation>24 kbps</translation>
    </message>
    <message>
        <source>32 kbps</source>
        <translation>32 kbps</translation>
    </message>
    <message>
        <source>40 kbps</source>
        <translation>40 kbps</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Convert</source>
        <extracomment>The window reads in English in every language, as it always has: so do its other captions, buttons, options, boxes and event log. The screen reader names it has of its own (no caption on the screen says them) follow the language.</extracomment>
        <translation>Convert</translation>
    </message>
    <message>
        <source>Convert Now!</source>
        <translation>Convert Now!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>No file being converted</source>
        <extracomment>A screen reader&apos;s name, shown nowhere on the screen: in the program&apos;s language.</extracomment>
        <translation>변환 중인 파일 없음</translation>
    </message>
    <message>
        <source>Voice files</source>
        <extracomment>A screen reader&apos;s name, shown nowhere on the screen: in the program&apos;s language.</extracomment>
        <translation>음성 파일</translation>
    </message>
    <message>
        <source>Progress</source>
        <extracomment>A screen reader&apos;s name, shown nowhere on the screen: in the program&apos;s language.</extracomment>
        <translation>진행률</translation>
    </message>
    <message>
        <source>Progress of the file</source>
        <extracomment>A screen reader&apos;s name, shown nowhere on the screen: in the program&apos;s language.</extracomment>
        <translation>파일 진행률</translation>
    </message>
    <message>
        <source>File of the batch</source>
        <extracomment>A screen reader&apos;s name, shown nowhere on the screen: in the program&apos;s language.</extracomment>
        <translation>일괄 변환의 파일 번호</translation>
    </message>
    <message>
        <source>CCUIT G.726 </source>
        <translation>CCUIT G.726 </translation>
    </message>
    <message>
        <source>G.726 format</source>
        <extracomment>A screen reader&apos;s name, shown nowhere on the screen: in the program&apos;s language.</extracomment>
        <translation>G.726 형식</translation>
    </message>
    <message>
        <source>Set G726 Bitrate: %1 Kbps</source>
        <translation>Set G726 Bitrate: %1 Kbps</translation>
    </message>
    <message>
        <source>Conversion frequency (kHz)</source>
        <translation>Conversion frequency (kHz)</translation>
    </message>
    <message>
        <source>Set Frequency: %1 Hz</source>
        <translation>Set Frequency: %1 Hz</translation>
    </message>
    <message>
        <source>nChannels</source>
        <translation>nChannels</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Set Mono</source>
        <translation>Set Mono</translation>
    </message>
    <message>
        <source>Set Stereo</source>
        <translation>Set Stereo</translation>
    </message>
    <message>
        <source>MP3 Bitrate (Kbps)</source>
        <translation>MP3 Bitrate (Kbps)</translation>
    </message>
    <message>
        <source>MP3 format</source>
        <extracomment>A screen reader&apos;s name, shown nowhere on the screen: in the program&apos;s language.</extracomment>
        <translation>MP3 형식</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Set Mp3 Bitrate: %1 Kbps</source>
        <translation>Set Mp3 Bitrate: %1 Kbps</translation>
    </message>
    <message>
        <source>Set Advanced MP3 Option</source>
        <translation>Set Advanced MP3 Option</translation>
    </message>
    <message>
        <source>Extra Information</source>
        <translation>Extra Information</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Album:</translation>
    </message>
    <message>
        <source>Artist:</source>
        <translation>Artist:</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Year:</translation>
    </message>
    <message>
        <source>Genre:</source>
        <translation>Genre:</translation>
    </message>
    <message>
        <source>Select File Position</source>
        <translation>Select File Position</translation>
    </message>
    <message>
        <source>StartPosition:</source>
        <translation>StartPosition:</translation>
    </message>
    <message>
        <source>EndPosition:</source>
        <translation>EndPosition:</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>Res</source>
        <translation>Res</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Operation</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Invalid input file name: %1</source>
        <translation>Invalid input file name: %1</translation>
    </message>
    <message>
        <source>It&apos;s overlap file exist.</source>
        <translation>It&apos;s overlap file exist.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Waiting for convert...</source>
        <translation>Waiting for convert...</translation>
    </message>
    <message>
        <source>Convert: %1</source>
        <translation>Convert: %1</translation>
    </message>
    <message>
        <source>SoundShift</source>
        <translation>SoundShift</translation>
    </message>
</context>
<context>
    <name>soundshift::frmMP3</name>
    <message>
        <source>MP3 Advanced Option</source>
        <extracomment>The dialog reads in English in every language, as it always has: so do its other captions and options.</extracomment>
        <translation>MP3 Advanced Option</translation>
    </message>
    <message>
        <source>Type Stereo</source>
        <translation>Type Stereo</translation>
    </message>
    <message>
        <source>Dual Stereo</source>
        <translation>Dual Stereo</translation>
    </message>
    <message>
        <source>Join Stereo</source>
        <translation>Join Stereo</translation>
    </message>
    <message>
        <source>Quality/Speed</source>
        <translation>Quality/Speed</translation>
    </message>
    <message>
        <source>Low/Fast</source>
        <translation>Low/Fast</translation>
    </message>
    <message>
        <source>Normal/Middle</source>
        <translation>Normal/Middle</translation>
    </message>
    <message>
        <source>High/Slowly</source>
        <translation>High/Slowly</translation>
    </message>
    <message>
        <source>VBREnabled</source>
        <translation>VBREnabled</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>VBRQuality</source>
        <translation>VBRQuality</translation>
    </message>
    <message>
        <source>VBR Max bitrate</source>
        <translation>VBR Max bitrate</translation>
    </message>
    <message>
        <source>128 Kbps</source>
        <translation>128 Kbps</translation>
    </message>
    <message>
        <source>192 Kbps</source>
        <translation>192 Kbps</translation>
    </message>
    <message>
        <source>256 Kbps</source>
        <translation>256 Kbps</translation>
    </message>
    <message>
        <source>320 Kbps</source>
        <translation>320 Kbps</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
</context>
</TS>
