// Parsing the JSON text of an input document.  nlohmann's parser says where
// in the text a syntax error is, but not which field holds a number beyond
// the double range; a callback follows the parse as a field path
// ("gas.pressure_kPa", "ducts[1]") so that the message can name it.
//
// The same callback refuses what the parser would take without a word but a
// reader must not: a member named twice in one object (the parser keeps the
// last, so a radius given twice would silently be the second) and nesting
// deeper than limits::nesting_depth (the writer and the readers recurse once
// per level, so a deep document could exhaust a host's stack).  A document
// larger than limits::document_bytes is refused before it is parsed.
#include "document.hpp"

#include <functional>
#include <set>

#include "limits.hpp"

namespace velk::analysis {
namespace {

template <class Json>
class PathTracker {
public:
    bool operator()(int, typename Json::parse_event_t event, Json &parsed) {
        using E = typename Json::parse_event_t;
        switch (event) {
            case E::object_start: enter(false); break;
            case E::array_start: enter(true); break;
            case E::key:
                if (!frames_.empty()) {
                    Frame &f = frames_.back();
                    f.key = parsed.template get<std::string>();
                    if (!f.keys.insert(f.key).second)
                        throw InputError(path() + " is given twice: a member may appear once in its object");
                }
                break;
            case E::object_end:
            case E::array_end:
                if (!frames_.empty()) frames_.pop_back();
                advance();
                break;
            case E::value: advance(); break;
        }
        return true;
    }

    std::string path() const {
        std::string p;
        for (const Frame &f : frames_)
            p += f.array ? "[" + std::to_string(f.index) + "]" : (p.empty() ? "" : ".") + f.key;
        return p.empty() ? "the document" : p;
    }

private:
    struct Frame {
        bool array;
        std::string key;
        std::size_t index;
        std::set<std::string> keys;
    };
    void enter(bool array) {
        if (frames_.size() >= limits::nesting_depth)
            throw InputError(path() + " nests arrays and objects deeper than " +
                             std::to_string(limits::nesting_depth) + " levels (the limit of a document)");
        frames_.push_back({array, "", 0, {}});
    }
    void advance() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    std::vector<Frame> frames_;
};

template <class Json>
Json parse(const std::string &text) {
    if (text.size() > limits::document_bytes)
        throw InputError("the document is larger than " + std::to_string(limits::document_bytes >> 20) +
                         " MiB (the limit of a document)");
    PathTracker<Json> where;
    try {
        return Json::parse(text, std::ref(where));
    } catch (const typename Json::parse_error &e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        const auto at = what.find("parse error ");
        if (at != what.npos) what = what.substr(at + 12);
        throw InputError("not valid JSON: " + what);
    } catch (const typename Json::out_of_range &) {  // a number beyond the double range
        throw InputError(where.path() + " must be finite, not beyond the double range");
    } catch (const typename Json::exception &e) {
        throw InputError(std::string("not valid JSON: ") + e.what());
    }
}

}  // namespace

nlohmann::json parse_document(const std::string &text) { return parse<nlohmann::json>(text); }

nlohmann::ordered_json parse_ordered_document(const std::string &text) {
    return parse<nlohmann::ordered_json>(text);
}

}  // namespace velk::analysis
