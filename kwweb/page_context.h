#pragma once
// The data a page renders from, where an object may leave some of its lists
// to be made when the template asks for them. A list is made the first time
// a name is looked up in the object's section and let go when that section
// ends, so a page that grows with the family (the place index, the surnames
// of the index) never holds all its data at once. The page renders exactly
// as from data holding every list: a made list is found in the same place
// of the lookup order as a list held in the object would be.
//
// An object leaves lists to be made by carrying a source (SetListSource),
// text that tells the maker which object it is; templates cannot see it.
// Lists are made for names looked up in a section (and the first part of a
// dotted name), which is where a template meets a list item's names.
#include <kainjow/mustache.hpp>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kw {

using TemplateData = kainjow::mustache::data;

void SetListSource(TemplateData& object, std::string source);

class PageContext final : public kainjow::mustache::basic_context<std::string> {
public:
    // The list `name` of the object with this source, or nothing when it
    // has none by that name.
    using ListMaker = std::function<std::optional<TemplateData>(std::string_view source, std::string_view name)>;

    PageContext(const TemplateData& page, ListMaker maker);

    void push(const TemplateData* data) override;
    void pop() override;
    const TemplateData* get(const std::string& name) const override;
    const TemplateData* get_partial(const std::string& name) const override;

private:
    struct Section {
        const TemplateData* data;
        std::map<std::string, TemplateData, std::less<>> made;
    };
    const TemplateData* find(Section& section, const std::string& name) const;

    ListMaker maker_;
    // Innermost last; a deque, so that a list made for one section stays
    // where it is while inner sections come and go.
    mutable std::deque<Section> sections_;
};

// Renders a page into text, appended piece by piece.
std::string RenderPage(kainjow::mustache::mustache& page, PageContext& context);

}  // namespace kw
