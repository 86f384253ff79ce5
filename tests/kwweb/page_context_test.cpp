// Pages rendered with lists made as the template reaches them give the same
// text as from data holding every list, whatever a template does with them.
#include <gtest/gtest.h>

#include <string>

#include "kwweb/page_context.h"

using namespace kw;

namespace {

using List = kainjow::mustache::list;

// Two letters, the second without items; each item has a list of values.
const std::string kLetters[] = {"A", "B"};
constexpr int kItems = 3;

List Values(const std::string& letter, int item) {
    List values;
    for (int v = 0; v <= item; ++v)
        values.push_back(TemplateData("v", letter + std::to_string(item) + std::to_string(v)));
    return values;
}

TemplateData Item(const std::string& letter, int item) {
    TemplateData d;
    d["name"] = TemplateData(letter + std::to_string(item));
    d["first"] = TemplateData(item == 0 ? TemplateData::type::bool_true : TemplateData::type::bool_false);
    return d;
}

List Items(const std::string& letter) {
    List items;
    if (letter == "A")
        for (int i = 0; i < kItems; ++i) items.push_back(Item(letter, i));
    return items;
}

TemplateData Page(bool whole) {
    TemplateData page;
    page["title"] = TemplateData("Places");
    List letters;
    for (const std::string& letter : kLetters) {
        TemplateData l;
        l["letter"] = TemplateData(letter);
        if (!whole) {
            SetListSource(l, "SOURCE " + letter);
            letters.push_back(l);
            continue;
        }
        List items = Items(letter);
        for (std::size_t i = 0; i < items.size(); ++i) items[i]["values"] = Values(letter, static_cast<int>(i));
        l["items"] = TemplateData(items);
        letters.push_back(l);
    }
    page["letters"] = TemplateData(letters);
    return page;
}

// The lists of Page(true), made on demand: "SOURCE A" has items, "SOURCE A/1" values.
std::optional<TemplateData> Made(std::string_view source, std::string_view name, int& made) {
    const std::string text(source);
    const std::string letter = text.substr(7, 1);
    if (name == "items" && text.size() == 8) {
        ++made;
        List items = Items(letter);
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            SetListSource(items[static_cast<std::size_t>(i)], text + "/" + std::to_string(i));
        return TemplateData(items);
    }
    if (name == "values" && text.size() > 8) {
        ++made;
        return TemplateData(Values(letter, std::stoi(text.substr(9))));
    }
    return std::nullopt;
}

TEST(PageContext, RendersAsTheWholeDataForAnyTemplate) {
    const std::string templates[] = {
        // every level, the outer names inside the inner lists
        "{{title}}{{#letters}}[{{letter}}{{#items}}({{name}}{{#values}} {{v}}{{letter}}{{title}}{{/values}}){{/items}}]"
        "{{/letters}}",
        // an empty list, inverted sections, a list asked for twice in a section
        "{{#letters}}{{^items}}none in {{letter}}{{/items}}{{#items}}{{name}}{{/items}}{{#items}}{{#first}}1st "
        "{{/first}}{{/items}}{{/letters}}",
        // the same lists again inside their own items
        "{{#letters}}{{#items}}{{name}}<{{#letters}}{{#items}}{{name}}{{#values}}{{v}}{{/values}},{{/items}}"
        "{{/letters}}{{#values}}{{v}}{{/values}}>{{/items}}{{/letters}}",
        // standalone lines, dotted names, the current item, a list outside its section
        "{{#letters}}\n  {{#items}}\n- {{name}} {{items.name}} {{letters.letter}}\n{{/items}}\n{{/letters}}\n"
        "{{#items}}x{{/items}}{{#values}}y{{/values}}{{^values}}z{{/values}}\n",
        // a partial or a variable named like where the lists come from
        "{{#letters}}{{>kw.list-source}}{{kw.list-source}}{{{kw.list-source}}}{{#kw.list-source}}!{{/kw.list-source}}"
        "{{/letters}}",
        // another delimiter
        "{{=<% %>=}}<%#letters%><%#items%><%name%>;<%/items%><%/letters%>",
    };
    const TemplateData whole = Page(true);
    const TemplateData page = Page(false);
    for (const std::string& text : templates) {
        kainjow::mustache::mustache eager(text);
        ASSERT_TRUE(eager.is_valid()) << text;
        const std::string expected = eager.render(whole);
        kainjow::mustache::mustache lazy(text);
        int made = 0;
        PageContext context(page, [&](std::string_view source, std::string_view name) {
            return Made(source, name, made);
        });
        const std::string rendered = RenderPage(lazy, context);
        EXPECT_EQ(rendered, expected) << text;
        EXPECT_EQ(rendered.find("SOURCE"), std::string::npos) << text;
        EXPECT_TRUE(lazy.error_message().empty()) << text;
    }
}

TEST(PageContext, MakesEachListOncePerSection) {
    kainjow::mustache::mustache page(
        "{{#letters}}{{#items}}{{name}}{{/items}}{{#items}}{{name}}{{/items}}{{/letters}}");
    const TemplateData data = Page(false);
    int made = 0;
    PageContext context(data, [&](std::string_view source, std::string_view name) {
        return Made(source, name, made);
    });
    EXPECT_EQ(RenderPage(page, context), "A0A1A2A0A1A2");
    EXPECT_EQ(made, 2);  // the items of A and of B
}

}  // namespace
