// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandBarProbe.h"

#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"

#include <QRadioButton>
#include <QToolButton>

namespace windowtest {

// Takes a snapshot of which widgets are enabled, keyed by a fixed name, so that tests can loop
// over it or compare two snapshots as a whole. It only reads the widgets, and later changes do not
// reach the returned map.
LockState lockState(CMainFrame& frame) {
    CTopView& bar = *frame.topView();
    CMp3TreeView& memory = *frame.mp3Tree();
    const std::pair<const char*, QWidget*> reached[] = {
        {"PcTree", frame.pcTree()},
        {"PcList", frame.pcList()},
        {"Mp3List", frame.mp3List()},
        {"Internal Memory", memory.internalButton()},
        {"External Memory", memory.externalButton()},
        {"Refresh", memory.refreshButton()},
        {"m_download", bar.m_download},
        {"m_upload", bar.m_upload},
        {"m_format", bar.m_format},
        {"m_delete", bar.m_delete},
        {"m_conv", bar.m_conv},
        {"m_exit", bar.m_exit},
        {"m_env", bar.m_env},
        {"m_allselect", bar.m_allselect},
        {"m_mp3only", bar.m_mp3only},
    };
    LockState state;
    for (const auto& [name, widget] : reached)
        state[name] = widget->isEnabled();
    return state;
}

}  // namespace windowtest
