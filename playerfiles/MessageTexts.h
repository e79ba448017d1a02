// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the program's message boxes, in English or Korean by the system
// language (Korean for the Korean language id, anything else English). UTF-8.

#include <string>

namespace playerfiles {

struct MessageTexts {
    std::string AppTitle;
    std::string szMsgFormatQ;
    std::string szMsgFormatComplete;
    std::string szMsgFormatFail;
    std::string szMsgDeleteComplete;
    std::string szMsgDeleteFail;
    std::string szMsgDownLoadComplete;
    std::string szMsgUpLoadComplete;
    std::string szMsgDownLoadFail;
    std::string szMsgDisconnect;
    std::string szMsgCancel;
    std::string szMsgUploadSelect;
    std::string szMsgDownloadSelect;
    std::string szMsgUpLoadQuestion;
    std::string szMsgOverlapFile;
    std::string szMsgZeroSize;
    std::string szMsgOverMemory;
    std::string szMsgNotSupport;

    // Fills every text for the language id; replaces any earlier content.
    void ConvertMsg(int langid);
};

// The application's own title from its resources, the caption of the delete and format
// failure boxes and the name of the settings profile.
const std::string& applicationTitle();

}  // namespace playerfiles
