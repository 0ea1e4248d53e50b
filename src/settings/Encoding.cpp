#include "settings/Encoding.h"

#include <iconv.h>

#include <cerrno>

#include "common/Utf8.h"

namespace varnholm {
namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The encoding named in an ASCII-compatible XML declaration, or "".
std::string DeclaredEncoding(std::string_view text) {
    if (text.substr(0, 5) != "<?xml") return {};
    const std::size_t end = text.find("?>");
    const std::string_view declaration = text.substr(0, end);
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos) return {};
    std::size_t i = declaration.find_first_of("\"'", key);
    if (i == std::string_view::npos) return {};
    const char quote = declaration[i];
    const std::size_t close = declaration.find(quote, i + 1);
    if (close == std::string_view::npos) return {};
    return Upper(declaration.substr(i + 1, close - i - 1));
}

// The names people write, to what iconv reads. GB2312 and GBK files carry
// GBK characters more often than not, so both are read as their superset.
std::string IconvName(const std::string& declared) {
    if (declared == "GB2312" || declared == "GBK" || declared == "CP936" || declared == "X-GBK" ||
        declared == "EUC-CN" || declared == "GB18030")
        return "GB18030";
    if (declared == "BIG5" || declared == "BIG-5" || declared == "CP950") return "BIG5";
    if (declared == "LATIN1" || declared == "ISO_8859-1" || declared == "ISO8859-1") return "ISO-8859-1";
    return declared;
}

// An encoding's name as XML spells one ([A-Za-z][A-Za-z0-9._-]*), and of a
// length real names have: a crafted one of many kilobytes costs iconv seconds.
bool IsEncodingName(const std::string& name) {
    if (name.empty() || name.size() > 40 || !(name[0] >= 'A' && name[0] <= 'Z')) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

bool IsUtf8Name(const std::string& name) { return name.empty() || name == "UTF-8" || name == "UTF8"; }

DecodedDocument Fail(const std::string& why) {
    DecodedDocument d;
    d.result = IoResult::Fail(why);
    return d;
}

// Converts with iconv; a byte sequence that is not valid in `from` fails with its offset.
DecodedDocument Convert(std::string_view bytes, const std::string& from, const std::string& name) {
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return Fail(name + " 的编码 " + from + " 无法识别");
    DecodedDocument d;
    d.converted.resize(bytes.size() * 2 + 16);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t written = 0;
    for (;;) {
        char* out = d.converted.data() + written;
        std::size_t outLeft = d.converted.size() - written;
        const std::size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
        written = d.converted.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            d.converted.resize(d.converted.size() * 2);
            continue;
        }
        iconv_close(cd);
        return Fail(name + " 不是有效的 " + from + " 文本（第 " + std::to_string(bytes.size() - inLeft) + " 字节）");
    }
    iconv_close(cd);
    d.converted.resize(written);
    d.text = d.converted;
    d.encoding = from;
    d.result = IoResult::Ok();
    return d;
}

}  // namespace

std::size_t FirstInvalidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Char c = DecodeUtf8(text, i);
        if (!c.valid) return i;
        i += c.length;
    }
    return std::string_view::npos;
}

DecodedDocument DecodeDocument(std::string_view bytes, const std::string& name) {
    // A byte order mark decides; then the two bytes of a UTF-16 "<" without one.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    else if (bytes.substr(0, 2) == "\xFF\xFE") return Convert(bytes.substr(2), "UTF-16LE", name);
    else if (bytes.substr(0, 2) == "\xFE\xFF") return Convert(bytes.substr(2), "UTF-16BE", name);
    else if (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '\0') return Convert(bytes, "UTF-16LE", name);
    else if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] == '<') return Convert(bytes, "UTF-16BE", name);

    const std::string declared = DeclaredEncoding(bytes);
    if (!IsUtf8Name(declared)) {
        if (!IsEncodingName(declared)) return Fail(name + " 的 XML 声明中的编码名称无效");
        return Convert(bytes, IconvName(declared), name);
    }

    if (const std::size_t bad = FirstInvalidUtf8(bytes); bad != std::string_view::npos) {
        return Fail(name + " 不是有效的 UTF-8 文本（第 " + std::to_string(bad) +
                    " 字节）；若它以 GBK 等编码保存，请在 XML 声明中写明，如 <?xml version=\"1.0\" encoding=\"GBK\"?>");
    }
    DecodedDocument d;
    d.text = bytes;
    d.encoding = "UTF-8";
    d.result = IoResult::Ok();
    return d;
}

}  // namespace varnholm
