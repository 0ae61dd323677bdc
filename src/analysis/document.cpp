// Parsing the JSON text of an input document.  nlohmann's parser says where
// in the text a syntax error is, but not which field holds a number beyond
// the double range; a callback follows the parse as a field path
// ("gas.pressure_kPa", "ducts[1]") so that the message can name it.
#include "document.hpp"

#include <functional>

namespace velk::analysis {
namespace {

class PathTracker {
public:
    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json &parsed) {
        using E = nlohmann::json::parse_event_t;
        switch (event) {
            case E::object_start: frames_.push_back({false, "", 0}); break;
            case E::array_start: frames_.push_back({true, "", 0}); break;
            case E::key:
                if (!frames_.empty()) frames_.back().key = parsed.get<std::string>();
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
        return p;
    }

private:
    struct Frame {
        bool array;
        std::string key;
        std::size_t index;
    };
    void advance() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    std::vector<Frame> frames_;
};

}  // namespace

nlohmann::json parse_document(const std::string &text) {
    PathTracker where;
    try {
        return nlohmann::json::parse(text, std::ref(where));
    } catch (const nlohmann::json::parse_error &e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        const auto at = what.find("parse error ");
        if (at != what.npos) what = what.substr(at + 12);
        throw InputError("not valid JSON: " + what);
    } catch (const nlohmann::json::out_of_range &) {  // a number beyond the double range
        throw InputError(where.path() + " must be finite, not beyond the double range");
    } catch (const nlohmann::json::exception &e) {
        throw InputError(std::string("not valid JSON: ") + e.what());
    }
}

}  // namespace velk::analysis
