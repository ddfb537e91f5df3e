/*
 * Holds the launcher's messages in one table looked up by LauncherString id, and builds from them
 * the version-check messages for this binary.
 */
#include "Qorvel/LauncherStrings.h"

#include "common/version/VersionInfo.h"

#include <span>

namespace qorvel {
namespace {

const platform::StringEntry kLauncherStrings[] = {
    {IDP_OLE_INIT_FAILED, "OLE 初始化失敗。  請確定 OLE 程式庫版本正確。"},
    {IDS_MODULE_NOT_CREATED, "錯誤代碼 1003\n\n無法載入 Qorvel10.dll。"},
    {IDS_MODULE_START_FAILED, "錯誤代碼 1004\n\n無法執行 Qorvel10.dll。"},
    {IDS_VERSION_MISMATCH, "錯誤代碼 1006。Dll 與 Exe 版本不相符。請重新安裝 Qorvel。"},
    {IDS_PRODUCT_VERSION_MINOR, "VS_VERSION_INFO 中的產品版本看來不完整 (次要版本)。應為 MM.mm.xx.00"},
    {IDS_PRODUCT_VERSION_MAJOR, "VS_VERSION_INFO 中的產品版本看來不完整 (主要版本)。應為 MM.mm.xx.00"},
    {IDS_PRODUCT_VERSION_EMPTY, "VS_VERSION_INFO 中的產品版本看來空白。應為 MM.mm.xx.00"},
    {IDS_COMMAND_LINE_TOO_LONG, "錯誤代碼 1007\n\n命令列過長：Qorvel10.dll 最多接受 499 個位元組。未執行任何命令。"},
};

}  // namespace

const platform::StringTable& LauncherStrings() {
    // Built once on first use. The span refers to the static array, which outlives it.
    static const platform::StringTable table{std::span(kLauncherStrings)};
    return table;
}

const VersionMessages& ThisBinaryVersionMessages() {
    // The product name, then the minor, major and empty version texts, in that order.
    static const VersionMessages messages{
        "Qorvel",
        LauncherStrings().Load(IDS_PRODUCT_VERSION_MINOR),
        LauncherStrings().Load(IDS_PRODUCT_VERSION_MAJOR),
        LauncherStrings().Load(IDS_PRODUCT_VERSION_EMPTY),
    };
    return messages;
}

}  // namespace qorvel
