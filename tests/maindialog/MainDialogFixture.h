#pragma once
// What the main dialog's tests share: a device with chosen capabilities, a dialog with its
// window and the version check passing, settings in a fresh folder, answered message boxes,
// and a stand-in for the user at the modal windows the dialog opens.
#include "Qorvel10/CFileClass.h"
#include "Qorvel10/CQorvel10App.h"
#include "Qorvel10/qvdlg.h"
#include "platform/ui/GuiApplication.h"
#include "tests/settings/ScopedEnv.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ModalUser.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

// Sets the capability masks (and the two option bytes) of the identified AED so that exactly
// the given codes and the group codes they imply are supported.
inline void SetMainDialogCapabilities(std::initializer_list<int> codes, bool thirtySecondPrompts = false,
                                      bool cprBits = false, std::uint8_t allowsSvtNotAvailable = 0) {
    using qorvel::parameters::CAedInfo;
    std::uint32_t m1 = 0, m2 = 0;
    for (int code : codes) {
        if (code >= 51 && code <= 55) m1 |= 1u << (code - 51);
        else if (code >= 57 && code <= 61) m2 |= 1u << (24 + code - 57);
        else if (code == 101 || code == 102) m1 |= 1u << (8 + code - 101);
        else if (code >= 151 && code <= 153) m1 |= 1u << (16 + code - 151);
        else if (code >= 201 && code <= 204) m2 |= 1u << (code - 201);
        else if (code >= 300 && code <= 307) m1 |= 1u << (24 + code - 300);
        else if (code >= 308 && code <= 312) m2 |= 1u << (8 + code - 308);
        else if (code >= 313 && code <= 318) m2 |= 1u << (14 + code - 313);
        else if (code == 319) m2 |= 1u << 31;
        else ADD_FAILURE() << "no bit for " << code;
    }
    for (CAedInfo* info : {&qorvel10::theApp.m_aedInfo, &qorvel10::theDoc.m_aedInfo}) {
        auto block = info->MutableBlock().subspan(CAedInfo::kCapabilityOffset);
        std::fill(block.begin(), block.end(), std::uint8_t{0});
        block[CAedInfo::kTableVersion] = 4;
        block[CAedInfo::kOptionA] = thirtySecondPrompts ? 1 : 0;
        block[CAedInfo::kOptionB] = cprBits ? 1 : 0;
        block[CAedInfo::kSvtNotAvailable] = allowsSvtNotAvailable;
        for (int i = 0; i < 4; ++i) {
            block[CAedInfo::kMask1 + i] = static_cast<std::uint8_t>(m1 >> (8 * i));
            block[CAedInfo::kMask2 + i] = static_cast<std::uint8_t>(m2 >> (8 * i));
        }
    }
}

class MainDialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::ui::EnsureGuiApplication());
        config.Write("Qorvel.ini", "[CommPort]\nPort=1\n");
        qorvel10::theApp.SetAutoDetector([](qorvel10::CQorvel10App&) {});
        qorvel10::theApp.m_bSilent = 0;
        qorvel10::theApp.m_bFactory = 0;
        SetMainDialogCapabilities({});
    }
    void TearDown() override {
        qorvel10::theApp.SetAutoDetector(nullptr);
        qorvel10::theApp.SetDeviceLink(nullptr);
        qorvel10::theApp.m_bFactory = 0;
        qorvel10::theApp.m_aedInfo.Reset();
        qorvel10::theDoc.m_aedInfo.Reset();
        qorvel10::theDoc.m_codeVersionText.clear();
    }

    // A dialog with its window, the version check passing.
    std::unique_ptr<qorvel10::CQorvelDlg> Open() {
        auto dialog = std::make_unique<qorvel10::CQorvelDlg>(nullptr);
        dialog->SetVersionSource([](int* major, int* minor) { *major = 10; *minor = 5; });
        dialog->SetProcessExit([this](int code) { exits.push_back(code); });
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }

    TempDir config;
    ScopedEnv env{"QORVEL_CONFIG_DIR", config.Path().string()};
    TempDir cwd{true};
    MessageRecorder recorder;
    std::vector<int> exits;
};

}  // namespace qvtest
