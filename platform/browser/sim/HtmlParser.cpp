#include "platform/browser/sim/HtmlParser.h"

#include "platform/core/AsciiText.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace pel::platform::sim {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool isRawTextTag(const std::string& tag)
{
    return tag == "script" || tag == "style" || tag == "textarea" || tag == "title";
}

class Parser {
public:
    explicit Parser(const std::string& html)
        : html_(html)
    {
    }

    std::vector<SimElement::Ptr> run()
    {
        auto fragment = std::make_shared<SimElement>("#fragment");
        stack_.push_back(fragment.get());
        while (pos_ < html_.size()) {
            if (html_[pos_] == '<' && parseMarkup())
                continue;
            parseText();
        }
        std::vector<SimElement::Ptr> nodes = fragment->nodes();
        fragment->setContent({});
        return nodes;
    }

private:
    SimElement* top() { return stack_.back(); }

    void parseText()
    {
        std::size_t end = html_.find('<', pos_ + 1);
        if (end == std::string::npos)
            end = html_.size();
        top()->append(std::make_shared<SimElement>("#text", html_.substr(pos_, end - pos_)));
        pos_ = end;
    }

    bool parseMarkup()
    {
        if (html_.compare(pos_, 4, "<!--") == 0) {
            std::size_t end = html_.find("-->", pos_ + 4);
            const std::size_t stop = end == std::string::npos ? html_.size() : end;
            top()->append(std::make_shared<SimElement>("#comment", html_.substr(pos_ + 4, stop - pos_ - 4)));
            pos_ = end == std::string::npos ? html_.size() : end + 3;
            return true;
        }
        if (pos_ + 1 >= html_.size())
            return false;
        const char next = html_[pos_ + 1];
        if (next == '!' || next == '?') {
            std::size_t end = html_.find('>', pos_);
            pos_ = end == std::string::npos ? html_.size() : end + 1;
            return true;
        }
        if (next == '/') {
            std::size_t p = pos_ + 2;
            const std::string name = asciiLower(readName(p));
            std::size_t end = html_.find('>', p);
            pos_ = end == std::string::npos ? html_.size() : end + 1;
            closeElement(name);
            return true;
        }
        if (!std::isalpha(static_cast<unsigned char>(next)))
            return false;
        parseStartTag();
        return true;
    }

    std::string readName(std::size_t& p) const
    {
        const std::size_t start = p;
        while (p < html_.size() && !isSpace(html_[p]) && html_[p] != '>' && html_[p] != '/' && html_[p] != '=')
            ++p;
        return html_.substr(start, p - start);
    }

    void skipSpace(std::size_t& p) const
    {
        while (p < html_.size() && isSpace(html_[p]))
            ++p;
    }

    void parseStartTag()
    {
        std::size_t p = pos_ + 1;
        const std::string tag = asciiLower(readName(p));
        auto element = std::make_shared<SimElement>(tag);
        bool selfClosing = false;
        while (p < html_.size()) {
            skipSpace(p);
            if (p >= html_.size())
                break;
            if (html_[p] == '>') {
                ++p;
                break;
            }
            if (html_[p] == '/') {
                selfClosing = true;
                ++p;
                continue;
            }
            std::string name = readName(p);
            if (name.empty()) {
                ++p;
                continue;
            }
            std::string value;
            skipSpace(p);
            if (p < html_.size() && html_[p] == '=') {
                ++p;
                skipSpace(p);
                if (p < html_.size() && (html_[p] == '"' || html_[p] == '\'')) {
                    const char quote = html_[p++];
                    std::size_t end = html_.find(quote, p);
                    if (end == std::string::npos)
                        end = html_.size();
                    value = html_.substr(p, end - p);
                    p = end + 1;
                } else {
                    const std::size_t start = p;
                    while (p < html_.size() && !isSpace(html_[p]) && html_[p] != '>')
                        ++p;
                    value = html_.substr(start, p - start);
                }
            }
            element->addParsedAttribute(asciiLower(name), decodeEntities(value));
        }
        pos_ = std::min(p, html_.size());

        closeImplied(tag);
        top()->append(element);
        if (isRawTextTag(tag) && !selfClosing) {
            const std::size_t end = findEndTag(tag, pos_);
            const std::size_t textEnd = end == std::string::npos ? html_.size() : end;
            if (textEnd > pos_)
                element->append(std::make_shared<SimElement>("#text", html_.substr(pos_, textEnd - pos_)));
            if (end == std::string::npos) {
                pos_ = html_.size();
            } else {
                std::size_t gt = html_.find('>', textEnd);
                pos_ = gt == std::string::npos ? html_.size() : gt + 1;
            }
            return;
        }
        if (!selfClosing && !SimElement::isVoidTag(tag))
            stack_.push_back(element.get());
    }

    // Where the end tag of `tag` (in any case) starts, from `from` on; npos when there is none.
    std::size_t findEndTag(const std::string& tag, std::size_t from) const
    {
        for (std::size_t at = html_.find("</", from); at != std::string::npos; at = html_.find("</", at + 1)) {
            if (asciiEqualNoCase(std::string_view(html_).substr(at + 2, tag.size()), tag))
                return at;
        }
        return std::string::npos;
    }

    // Elements that an opening tag closes without an end tag.
    void closeImplied(const std::string& tag)
    {
        auto closeIf = [this](std::initializer_list<const char*> tags) {
            for (const char* t : tags) {
                if (stack_.size() > 1 && top()->tag() == t) {
                    stack_.pop_back();
                    return true;
                }
            }
            return false;
        };
        if (tag == "option")
            closeIf({"option"});
        else if (tag == "li")
            closeIf({"li"});
        else if (tag == "p")
            closeIf({"p"});
        else if (tag == "td" || tag == "th")
            closeIf({"td", "th"});
        else if (tag == "tr") {
            closeIf({"td", "th"});
            closeIf({"tr"});
        }
    }

    void closeElement(const std::string& name)
    {
        for (std::size_t i = stack_.size(); i-- > 1;) {
            if (stack_[i]->tag() == name) {
                stack_.resize(i);
                return;
            }
        }
    }

    const std::string& html_;
    std::size_t pos_ = 0;
    std::vector<SimElement*> stack_;
};

} // namespace

std::string decodeEntities(const std::string& text)
{
    if (text.find('&') == std::string::npos)
        return text;
    static const std::pair<const char*, const char*> named[] = {
        {"&amp;", "&"},  {"&lt;", "<"},  {"&gt;", ">"},          {"&quot;", "\""},
        {"&apos;", "'"}, {"&#39;", "'"}, {"&nbsp;", "\xC2\xA0"},
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, replacement] : named) {
                const std::size_t len = std::char_traits<char>::length(entity);
                if (text.compare(i, len, entity) == 0) {
                    out += replacement;
                    i += len;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

std::vector<SimElement::Ptr> parseHtml(const std::string& html)
{
    return Parser(html).run();
}

} // namespace pel::platform::sim
