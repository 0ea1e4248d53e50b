/*
 * Reads and writes XML documents through pugixml, with values held as element text. Parsing fills
 * a document the caller owns and reports failure as an IoResult; the node helpers work on handles
 * into such a document, so it must outlive them. Serializing collects the whole tree in one
 * string.
 */
#include "common/Xml.h"

namespace varnholm::xml {
namespace {

// Walks depth first, so text comes out in document order, with a nested element's text between
// what stands before and after it. Comments add nothing.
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

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

IoResult Parse(std::string_view text, const std::string& name, pugi::xml_document& doc) {
    // The single-child flag keeps blank text only where it is its parent's sole child, so a value
    // of one space survives while indentation is dropped. load_buffer copies the bytes, so `text`
    // need not outlive the call.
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

pugi::xml_node AddLeaf(pugi::xml_node parent, const char* name, std::string_view text) {
    pugi::xml_node leaf = parent.append_child(name);
    // The length is passed along because a string_view need not end in a zero byte.
    if (!text.empty()) leaf.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    return leaf;
}

std::string Serialize(const pugi::xml_document& doc) {
    StringWriter writer;
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // A reader turns a raw carriage return into a line feed, so a value that
    // holds one must carry it as a character reference. Nothing but element
    // text can hold one here: the writer adds no white space of its own.
    if (writer.out.find('\r') == std::string::npos) return std::move(writer.out);
    // Escaping is done on the finished output, since the writer would escape the ampersand of a
    // reference placed in a value.
    std::string escaped;
    escaped.reserve(writer.out.size() + 16);
    for (char c : writer.out) {
        if (c == '\r') escaped += "&#13;";
        else escaped += c;
    }
    return escaped;
}

}  // namespace varnholm::xml
