// The header of a legacy binary data file and its field descriptors.
#include <string>

#include "common/bram.h"
#include "common/generic.h"
#include "common/generic/little_endian.h"
#include "runtime/binfile.h"
#include "runtime/text.h"

namespace {

constexpr std::size_t kRecordSize = 3000;
constexpr std::size_t kHeaderSize = 95;
constexpr std::size_t kDescriptorSize = 27;
constexpr std::size_t kMaxDescriptors = 150;
constexpr std::size_t kNumFieldsOffset = 13;

// The name of a field type, blank-padded to 11 characters; blank outside 1..8.
std::string type_name(unsigned type) {
    static const char* const kNames[] = {"Long", "Real",  "String", "String Pict",
                                         "Byte", "Short", "Group",  "Decimal"};
    const std::string name = (type >= 1 && type <= 8) ? kNames[type - 1] : "";
    return rt::fit_fixed(name, 11);
}

// A fixed-width name of the file: up to its first zero byte, clipped.
std::string fixed_name(std::string_view bytes) {
    const std::size_t zero = bytes.find('\0');
    return rt::clip(bytes.substr(0, zero == std::string_view::npos ? bytes.size() : zero));
}

}  // namespace

std::string LEERFILEHEADER(std::string_view file, std::string_view kind) {
    // The record starts blank, so that a file that cannot be read gives a blank header.
    std::string record(kRecordSize, ' ');
    bool read = false;
    {
        rt::BinaryFile f;
        std::string bytes;
        if (f.open(std::string(rt::fit_at_most(file, 60)), rt::BinaryFile::Access::Read) &&
            f.read(0, kRecordSize, bytes)) {
            record.replace(0, bytes.size(), bytes);
            read = true;
        }
    }
    const std::string header = record.substr(0, kHeaderSize);
    // A file that could not be read has no fields (its blank header would read as a huge
    // count).
    const auto fields =
        read ? static_cast<std::size_t>(little_endian::read_unsigned(record, kNumFieldsOffset, 4))
             : 0;
    const std::size_t shown = std::min(fields, kMaxDescriptors);

    std::string block(kMaxDescriptors * kDescriptorSize, ' ');
    for (std::size_t i = 0; i < shown; ++i) {
        const std::size_t at = kHeaderSize + i * kDescriptorSize;
        if (at >= record.size()) break;
        const std::string d = record.substr(at, kDescriptorSize);
        block.replace(i * kDescriptorSize, d.size(), d);
    }
    for (std::size_t i = 0; i < shown; ++i) {
        const std::string_view d(block.data() + i * kDescriptorSize, kDescriptorSize);
        const auto type = static_cast<unsigned>(little_endian::read_unsigned(d, 0, 1));
        const auto length = little_endian::read_unsigned(d, 19, 2);
        show_notice("Tipo        : " + type_name(type) + "|" +
                        "Descripción : " + fixed_name(d.substr(1, 16)) + "|" +
                        "Longitud    : " + rt::num_text(static_cast<long long>(length)),
                    {}, rt::Icon::None);
    }
    if (rt::upper(rt::clip(kind)) == "F") return block;
    return header;
}
