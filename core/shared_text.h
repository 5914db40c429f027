#pragma once
// A text that several holders read without a copy each: the working text and the lines the
// fast read kept share one string until one side changes (the changing side copies, or
// takes a new string).
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace morvane {

class SharedText {
public:
    SharedText() = default;
    SharedText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}
    explicit SharedText(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}

    const std::string& str() const { return text_ ? *text_ : empty_; }
    operator std::string_view() const { return str(); }
    bool empty() const { return str().empty(); }
    size_t size() const { return str().size(); }
    void clear() { text_.reset(); }
    SharedText& operator+=(std::string_view more) {
        std::string grown = str();
        grown.append(more);
        text_ = std::make_shared<const std::string>(std::move(grown));
        return *this;
    }
    // Whether both hold the very same string (no bytes compared).
    bool sameAs(const std::shared_ptr<const std::string>& other) const { return text_ && text_ == other; }

    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& t) { return out << t.str(); }

private:
    inline static const std::string empty_;
    std::shared_ptr<const std::string> text_;
};

}  // namespace morvane
