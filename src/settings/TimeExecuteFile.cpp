/*
 * Turns the list of timed runs into XML text and back, and moves that text to and from disk.
 * Saving builds the whole document in memory before the file is written; loading fetches the whole
 * file, parses it into a separate list and puts that in place at the end. The eight children of a
 * record are written in a fixed order and read back by position, so writer and parser have to
 * change together.
 */
#include "settings/CXML.h"
#include "common/Text.h"
#include "settings/Xml.h"

namespace varnholm {

std::string CXML::TimeExecutesDocument(const TimeExecuteList& list) {
    // Open and Close would write a start and an end tag even with nothing between them, so the
    // empty list gets its short form here.
    if (list.empty()) return "<TIMEEXECUTES/>";
    // The size is only a reservation: 10 records reserve 4256 bytes, and longer text makes the
    // string grow.
    xml::Writer out(256 + list.size() * 400);
    out.Open("TIMEEXECUTES");
    for (const TimeExecute& run : list) {
        out.Open("timeExecute");
        out.Leaf("commandOrApplication", run.commandOrApplication);
        out.Leaf("title", run.title);
        out.Leaf("workMode", run.workMode);
        out.Leaf("workMonth", MaskToText(run.workMonth));
        out.Leaf("workDay", MaskToText(run.workDay));
        out.Leaf("workHour", MaskToText(run.workHour));
        out.Leaf("workMinute", MaskToText(run.workMinute));
        out.Leaf("description", run.description);
        out.Close("timeExecute");
    }
    out.Close("TIMEEXECUTES");
    return out.Take();
}

IoResult CXML::ParseTimeExecutes(std::string_view document, TimeExecuteList& list, const std::string& name) {
    pugi::xml_document doc;
    if (IoResult parsed = xml::Parse(document, name, doc); !parsed.ok) return parsed;

    TimeExecuteList result;
    for (pugi::xml_node child : xml::Elements(doc.document_element())) {
        if (std::string_view(child.name()) != "timeExecute") continue;
        const std::vector<pugi::xml_node> fields = xml::Elements(child);
        if (fields.size() < 8) continue;  // a short record cannot be placed by position
        TimeExecute run;
        // Only the position counts from here on: the names of the children are not compared, and a
        // ninth or later child is ignored.
        run.commandOrApplication = xml::Text(fields[0]);
        run.title = xml::Text(fields[1]);
        run.workMode = ParseDecimal(xml::Text(fields[2]));
        MaskFromText(xml::Text(fields[3]), run.workMonth);
        MaskFromText(xml::Text(fields[4]), run.workDay);
        MaskFromText(xml::Text(fields[5]), run.workHour);
        MaskFromText(xml::Text(fields[6]), run.workMinute);
        run.description = xml::Text(fields[7]);
        result.push_back(std::move(run));
    }
    // Replaces rather than appends, so the earlier records go even when the document holds no
    // usable one.
    list = std::move(result);
    return IoResult::Ok();
}

IoResult CXML::ReadTimeExecutes(const std::string& fullPath, TimeExecuteList& list) {
    ReadResult file = ReadWholeFile(fullPath);
    // A missing file is an error here, unlike in LoadTimeExecutes.
    if (file.status != ReadStatus::Ok) return IoResult::Fail(file.error);
    return ParseTimeExecutes(file.content, list, fullPath);
}

IoResult CXML::LoadTimeExecutes(TimeExecuteList& list, std::string_view dataDir, std::string_view fileName) {
    const std::string path = JoinPath(dataDir, fileName);
    ReadResult file = ReadWholeFile(path);
    if (file.status == ReadStatus::Missing) return IoResult::Ok();
    if (file.status != ReadStatus::Ok) return IoResult::Fail(file.error);
    return ParseTimeExecutes(file.content, list, path);
}

IoResult CXML::WriteTimeExecutes(const TimeExecuteList& list, const std::string& fullPath, Durability durability,
                                 const FileStamp* unchangedSince) {
    return WriteReadable(fullPath, TimeExecutesDocument(list), durability, unchangedSince);
}

IoResult CXML::SaveTimeExecutes(const TimeExecuteList& list, std::string_view dataDir, std::string_view fileName) {
    // Leaves the last two arguments at their defaults: a flushed write, with no file stamp to
    // compare.
    return WriteTimeExecutes(list, JoinPath(dataDir, fileName));
}

}  // namespace varnholm
