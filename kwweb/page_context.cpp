#include "kwweb/page_context.h"

namespace kw {

namespace {

// A template splits a name at its dots before looking up each part, so no
// tag reaches a key with a dot in it: the source stays out of the page.
const std::string kSourceKey = "kw.list-source";

// Takes each piece as the engine hands it over.
struct TextSink {
    std::string& text;
    TextSink& operator<<(const std::string& piece) {
        text += piece;
        return *this;
    }
};

}  // namespace

void SetListSource(TemplateData& object, std::string source) { object[kSourceKey] = TemplateData(std::move(source)); }

PageContext::PageContext(const TemplateData& page, ListMaker maker) : maker_(std::move(maker)) { push(&page); }

void PageContext::push(const TemplateData* data) { sections_.push_back({data, {}}); }

void PageContext::pop() { sections_.pop_back(); }

const TemplateData* PageContext::find(Section& section, const std::string& name) const {
    if (const TemplateData* held = section.data->get(name)) return held;
    if (const auto made = section.made.find(name); made != section.made.end()) return &made->second;
    if (!maker_) return nullptr;
    const TemplateData* source = section.data->get(kSourceKey);
    if (source == nullptr || !source->is_string()) return nullptr;
    std::optional<TemplateData> list = maker_(source->string_value(), name);
    if (!list) return nullptr;
    return &section.made.emplace(name, std::move(*list)).first->second;
}

// As the engine's own context looks names up, with the made lists in.
const TemplateData* PageContext::get(const std::string& name) const {
    if (name == ".") return sections_.back().data;
    if (name.find('.') == std::string::npos) {
        for (auto s = sections_.rbegin(); s != sections_.rend(); ++s)
            if (const TemplateData* found = find(*s, name)) return found;
        return nullptr;
    }
    const std::vector<std::string> parts = kainjow::mustache::split(name, '.');
    for (auto s = sections_.rbegin(); s != sections_.rend(); ++s) {
        const TemplateData* found = find(*s, parts.front());
        for (std::size_t i = 1; found != nullptr && i < parts.size(); ++i) found = found->get(parts[i]);
        if (found != nullptr) return found;
    }
    return nullptr;
}

// A partial's name is looked up whole, dots and all.
const TemplateData* PageContext::get_partial(const std::string& name) const {
    if (name == kSourceKey) return nullptr;
    for (auto s = sections_.rbegin(); s != sections_.rend(); ++s)
        if (const TemplateData* found = find(*s, name)) return found;
    return nullptr;
}

std::string RenderPage(kainjow::mustache::mustache& page, PageContext& context) {
    std::string text;
    TextSink sink{text};
    page.render(context, sink);
    return text;
}

}  // namespace kw
