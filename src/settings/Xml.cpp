#include "settings/Xml.h"

#include <charconv>

namespace varnholm::xml {
namespace {

void AppendText(pugi::xml_node node, std::string& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata: out += child.value(); break;
            case pugi::node_element: AppendText(child, out); break;
            default: break;
        }
    }
}

}  // namespace

IoResult Parse(std::string_view text, const std::string& name, pugi::xml_document& doc) {
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(),
                                                    pugi::parse_default | pugi::parse_ws_pcdata_single,
                                                    pugi::encoding_auto);
    if (!parsed) {
        return IoResult::Fail(name + " is not a well-formed XML document (" + parsed.description() +
                              " at byte " + std::to_string(parsed.offset) + ")");
    }
    if (!doc.document_element()) return IoResult::Fail(name + " has no root element");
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
    for (const char c : text) {
        switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            case '\t':
            case '\n': out_ += c; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    const unsigned code = static_cast<unsigned char>(c);
                    out_ += "&#";
                    out_ += static_cast<char>('0' + code / 10);
                    out_ += static_cast<char>('0' + code % 10);
                    out_ += ';';
                } else {
                    out_ += c;
                }
        }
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
