/*
 * Stores timed runs as an XML document and reads them back. For writing, a pugixml tree gets one
 * element per run and is turned into text for an atomic file write; for reading, the file's
 * content becomes a tree whose records are gathered in a new list that takes the place of the
 * caller's. The order in which the leaves are added is part of the format, since the parser goes
 * by position and not by leaf name.
 */
#include "board/CXML.h"
#include "common/Text.h"
#include "common/Xml.h"

namespace varnholm {

std::string CXML::TimeExecutesDocument(const TimeExecuteList& list) {
    // The document owns the nodes, and root and record are only handles into it, so it has to live
    // until Serialize has run.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("TIMEEXECUTES");
    for (const TimeExecute& run : list) {
        pugi::xml_node record = root.append_child("timeExecute");
        xml::AddLeaf(record, "commandOrApplication", run.commandOrApplication);
        xml::AddLeaf(record, "title", run.title);
        // Written as held, with no check against the named modes: a 7 goes out as 7.
        xml::AddLeaf(record, "workMode", std::to_string(run.workMode));
        xml::AddLeaf(record, "workMonth", MaskToText(run.workMonth));
        xml::AddLeaf(record, "workDay", MaskToText(run.workDay));
        xml::AddLeaf(record, "workHour", MaskToText(run.workHour));
        xml::AddLeaf(record, "workMinute", MaskToText(run.workMinute));
        xml::AddLeaf(record, "description", run.description);
    }
    return xml::Serialize(doc);
}

IoResult CXML::ParseTimeExecutes(std::string_view document, TimeExecuteList& list, const std::string& name) {
    pugi::xml_document doc;
    if (IoResult parsed = xml::Parse(document, name, doc); !parsed.ok) return parsed;

    TimeExecuteList result;
    for (pugi::xml_node child : xml::Elements(doc.document_element())) {
        // Elements of another name are passed over, and saving the list afterwards drops them from
        // the file.
        if (std::string_view(child.name()) != "timeExecute") continue;
        const std::vector<pugi::xml_node> fields = xml::Elements(child);
        if (fields.size() < 8) continue;  // a short record cannot be placed by position
        TimeExecute run;
        run.commandOrApplication = xml::Text(fields[0]);
        run.title = xml::Text(fields[1]);
        run.workMode = ParseDecimal(xml::Text(fields[2]));
        // MaskFromText only sets flags in the zeroed mask: 0_11 gives January and December, while
        // an empty text leaves all months clear and the run is never due.
        MaskFromText(xml::Text(fields[3]), run.workMonth);
        MaskFromText(xml::Text(fields[4]), run.workDay);
        MaskFromText(xml::Text(fields[5]), run.workHour);
        MaskFromText(xml::Text(fields[6]), run.workMinute);
        run.description = xml::Text(fields[7]);
        result.push_back(std::move(run));
    }
    list = std::move(result);
    return IoResult::Ok();
}

IoResult CXML::ReadTimeExecutes(const std::string& fullPath, TimeExecuteList& list) {
    ReadResult file = ReadWholeFile(fullPath);
    if (file.status != ReadStatus::Ok) return IoResult::Fail(file.error);
    return ParseTimeExecutes(file.content, list, fullPath);
}

IoResult CXML::LoadTimeExecutes(TimeExecuteList& list, std::string_view dataDir, std::string_view fileName) {
    const std::string path = JoinPath(dataDir, fileName);
    ReadResult file = ReadWholeFile(path);
    // Tested before the general failure below, which would otherwise report a missing file as an
    // error.
    if (file.status == ReadStatus::Missing) return IoResult::Ok();
    if (file.status != ReadStatus::Ok) return IoResult::Fail(file.error);
    return ParseTimeExecutes(file.content, list, path);
}

IoResult CXML::WriteTimeExecutes(const TimeExecuteList& list, const std::string& fullPath, Durability durability) {
    return WriteFileAtomically(fullPath, TimeExecutesDocument(list), durability);
}

IoResult CXML::SaveTimeExecutes(const TimeExecuteList& list, std::string_view dataDir, std::string_view fileName) {
    return WriteTimeExecutes(list, JoinPath(dataDir, fileName));
}

}  // namespace varnholm
