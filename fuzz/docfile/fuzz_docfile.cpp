// libFuzzer target: the workbench document reader.  Every input must give a
// parameter object or a message; a document that reads must write and read
// again to the same bytes.
//
// With QUORVEL_WRITE_DOCFILE_SEEDS=DIR in the environment the target writes
// its seed documents (made by the writer) into DIR and exits; the seeds in
// corpus/ were made so.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "archive.h"

namespace {

using gridkit::CGXGridParam;
using gridkit::ValueKind;

void WriteSeed(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::perror(name);
        std::exit(1);
    }
}

// A form like the workbench's: captions in column 1, values in column 2.
CGXGridParam Form() {
    CGXGridParam p;
    p.InitGridObjects();
    p.SetRowCount(30);
    p.SetColCount(2);
    p.SetColWidthPixels(0, 20);
    p.SetColWidthPixels(1, 236);
    p.SetValue(1, 1, u"Duct width (mm)", ValueKind::Text);
    p.SetValue(2, 1, u"Duct height (mm)", ValueKind::Text);
    p.SetValue(12, 1, u"Air inlet temperature \u00B0C", ValueKind::Text);
    p.SetValue(1, 2, u"1200", ValueKind::Text);
    p.SetValue(2, 2, u"900", ValueKind::Number);
    p.SetValue(25, 2, u"7.5", ValueKind::Text);
    return p;
}

void WriteSeeds(const std::string& dir) {
    WriteSeed(dir, "null-document", gridkit::WriteDocument(nullptr));
    CGXGridParam empty;
    empty.InitGridObjects();
    WriteSeed(dir, "empty-grid", gridkit::WriteDocument(empty));
    WriteSeed(dir, "workbench-form", gridkit::WriteDocument(Form()));

    CGXGridParam more = Form();
    more.m_pPD = std::make_unique<gridkit::CGXPrintDevice>(gridkit::CGXPrintDevice{{1, 2, 3}, {4}});
    more.m_SelRects = {gridkit::CGXRange{1, 1, 3, 2, 0, true}};
    more.SetRowHeightPixels(3, 40);
    more.textSetting = u"setting";
    gridkit::CGXStyle& cell = more.m_pData->CellStyle(2, 2);
    cell.font.faceName = u"Courier";
    cell.font.SetSizePoints(10.5);
    cell.baseStyle = 2;
    WriteSeed(dir, "form-with-styles", gridkit::WriteDocument(more));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("QUORVEL_WRITE_DOCFILE_SEEDS")) {
        WriteSeeds(dir);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto param = gridkit::ReadDocument(std::span<const uint8_t>(data, size), error);
    if (!param) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::vector<uint8_t> once = gridkit::WriteDocument(*param);
    auto again = gridkit::ReadDocument(std::span<const uint8_t>(once), error);
    if (!again) std::abort();
    if (gridkit::WriteDocument(*again) != once) std::abort();
    return 0;
}
