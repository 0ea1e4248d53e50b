#include "settings/Xml.h"

#include <charconv>

#include "common/Utf8.h"
#include "settings/Encoding.h"

namespace varnholm::xml {
namespace {

// The text of every element below `node`, in document order. A walk with no
// recursion: a file may nest elements as deep as its size allows.
void AppendText(pugi::xml_node node, std::string& out) {
    pugi::xml_node current = node.first_child();
    while (current) {
        switch (current.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata: out += current.value(); break;
            case pugi::node_element:
                if (pugi::xml_node inner = current.first_child()) {
                    current = inner;
                    continue;
                }
                break;
            default: break;
        }
        // Next: the sibling, or the sibling of the nearest ancestor below `node` that has one.
        while (current && current != node && !current.next_sibling()) current = current.parent();
        if (!current || current == node) break;
        current = current.next_sibling();
    }
}


std::string ParseErrorText(pugi::xml_parse_status status) {
    switch (status) {
        case pugi::status_out_of_memory: return "内存不足";
        case pugi::status_unrecognized_tag: return "无法识别的标记";
        case pugi::status_bad_pi: return "处理指令有误";
        case pugi::status_bad_comment: return "注释有误";
        case pugi::status_bad_cdata: return "CDATA 段有误";
        case pugi::status_bad_doctype: return "文档类型声明有误";
        case pugi::status_bad_pcdata: return "文本有误";
        case pugi::status_bad_start_element: return "开始标记有误";
        case pugi::status_bad_attribute: return "属性有误";
        case pugi::status_bad_end_element: return "结束标记有误";
        case pugi::status_end_element_mismatch: return "开始与结束标记不匹配，或文档不完整";
        case pugi::status_append_invalid_root: return "根元素有误";
        case pugi::status_no_document_element: return "没有根元素";
        default: return "无法解析";
    }
}

}  // namespace

IoResult Parse(std::string_view bytes, const std::string& name, pugi::xml_document& doc) {
    const DecodedDocument decoded = DecodeDocument(bytes, name);
    if (!decoded.result.ok) return decoded.result;
    // The declaration may still name the old encoding; the text is UTF-8 now.
    pugi::xml_parse_result parsed = doc.load_buffer(decoded.text.data(), decoded.text.size(),
                                                    pugi::parse_default | pugi::parse_ws_pcdata_single,
                                                    pugi::encoding_utf8);
    if (!parsed) {
        return IoResult::Fail(name + " 不是格式正确的 XML 文档（" + ParseErrorText(parsed.status) + "，位于第 " +
                              std::to_string(parsed.offset) + " 字节）");
    }
    if (!doc.document_element()) return IoResult::Fail(name + " 没有根元素");
    return IoResult::Ok();
}

std::string Text(pugi::xml_node node) {
    std::string out;
    AppendText(node, out);
    return out;
}

std::vector<pugi::xml_node> Elements(pugi::xml_node node) {
    std::vector<pugi::xml_node> result;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) result.push_back(child);
    }
    return result;
}

void Writer::Open(std::string_view name) {
    out_ += '<';
    out_ += name;
    out_ += '>';
}

void Writer::Close(std::string_view name) {
    out_ += "</";
    out_ += name;
    out_ += '>';
}

void Writer::Leaf(std::string_view name, std::string_view text) {
    if (text.empty()) {
        out_ += '<';
        out_ += name;
        out_ += "/>";
        return;
    }
    Open(name);
    // Only what XML 1.0 allows is written: characters it forbids (control
    // characters other than tab, line feed and carriage return, U+FFFE,
    // U+FFFF) and bytes that are not UTF-8 become U+FFFD.
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const Utf8Char u = DecodeUtf8(text, i);
            if (!u.valid || u.code == 0xFFFE || u.code == 0xFFFF) out_ += kReplacement;
            else out_.append(text.substr(i, u.length));
            i += u.length;
            continue;
        }
        switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            case '\r': out_ += "&#13;"; break;  // written raw it would come back as a line feed
            case '\t':
            case '\n': out_ += static_cast<char>(c); break;
            default:
                if (c < 0x20) out_ += kReplacement;
                else out_ += static_cast<char>(c);
        }
        ++i;
    }
    Close(name);
}

void Writer::Leaf(std::string_view name, long long number) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    (void)error;
    Leaf(name, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace varnholm::xml
