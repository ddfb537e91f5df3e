#include "common/parameters/TempFiles.h"

#include "common/parameters/FieldValue.h"
#include "common/parameters/ParameterDocument.h"
#include "common/parameters/ParameterHost.h"
#include "common/parameters/ParameterTables.h"
#include "platform/doc/File.h"

#include <filesystem>
#include <string>

namespace qorvel::parameters {

void InitTempFiles(ParameterHost& host) {
    const ParameterTables& tables = host.Tables();
    ParameterDocument& doc = host.Document();
    // The count of calls in progress is part of the names, so nested calls use files of their own.
    const std::string n = std::to_string(host.CallsInProgress());
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    // Without a readable current directory the bare names still lie in it.
    const std::filesystem::path base = ec ? std::filesystem::path() : dir;
    doc.m_paramFilePath =
        platform::JoinPath(base, std::string(tables.parameterFileStem) + n + ".tmp").string();
    doc.m_errorFilePath = platform::JoinPath(base, std::string(tables.errorFileStem) + n + ".tmp").string();
    if (!tables.passwordFileName.empty())
        doc.m_passwordFilePath = platform::JoinPath(base, tables.passwordFileName).string();

    ApplyFieldValues(doc.m_opParms, tables.recordStartValues);
    doc.ForgetEmptiedModel();
    // Until the next identification every capability but read-only answers no.
    if (tables.defaultMasksAtStart) host.IdentifiedAed().SetDefaultMasks();
}

}  // namespace qorvel::parameters
