#include "CommandBarProbe.h"

#include "playerfiles/RefreshRoot.h"
#include "playersim/fat/FatVolume.h"
#include "views/CMp3ListView.h"
#include "views/CMp3TreeView.h"
#include "views/CPcListView.h"
#include "views/CPcTreeView.h"
#include "views/CTopView.h"

#include <QApplication>
#include <QRadioButton>
#include <QToolButton>
#include <stdexcept>

namespace windowtest {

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

void putOnPlayer(WindowRig& rig, const std::string& shortName, const std::string& bytes) {
    playersim::FatNewFile file;
    file.shortName.fill(' ');
    const std::size_t dot = shortName.find('.');
    const std::string base = shortName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : shortName.substr(dot + 1);
    std::copy(base.begin(), base.end(), file.shortName.begin());
    std::copy(extension.begin(), extension.end(), file.shortName.begin() + 8);
    file.date = (44 << 9) | (1 << 5) | 1;  // 2024-01-01
    file.size = static_cast<std::uint32_t>(bytes.size());

    std::string error;
    playersim::FatVolume& volume = *rig.player().volume(playersim::Memory::Internal);
    auto writer = volume.beginFile(file, &error);
    if (!writer || !writer->append(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &error) ||
        !writer->commit(&error))
        throw std::runtime_error("cannot put " + shortName + " on the player: " + error);

    CMainFrame::Busy busy(rig.frame());
    playerfiles::B_RefreshRoot(rig.frame().hub());
}

ShowWatcher::ShowWatcher(std::function<void(QWidget*)> onShow) : onShow_(std::move(onShow)) {
    qApp->installEventFilter(this);
}

ShowWatcher::~ShowWatcher() { qApp->removeEventFilter(this); }

bool ShowWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType())
        onShow_(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

}  // namespace windowtest
