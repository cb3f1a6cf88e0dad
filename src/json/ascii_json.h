// JSON text in ASCII alone, made once and then shared read-only. The bridge hands a large answer to the
// page's script engine as one-byte characters straight from its bytes, which only ASCII survives unchanged,
// so the only way to make one escapes every character beyond ASCII (ascii_only). Copies share the text:
// the kept activity list answers every reload without copying its megabytes or checking them again.
//
//   const json::AsciiJson list(std::move(written));  // escaped here, once
//   return Answer::ascii_json(list);                  // the answer shares the kept text
#pragma once

#include <memory>
#include <string>

namespace paceloom::json {

class AsciiJson {
public:
    explicit AsciiJson(std::string json);

    const std::string& text() const { return *text_; }
    bool operator==(const AsciiJson& other) const { return text() == other.text(); }

private:
    std::shared_ptr<const std::string> text_;
};

}  // namespace paceloom::json
