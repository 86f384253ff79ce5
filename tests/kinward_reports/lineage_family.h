#pragma once
// The family the ancestor charts and group sheets are printed from.
#include "report_rig.h"

namespace kwtest {

// Robert Smith (6) has both parents, his father's parents (John 1 and Mary
// 2), John's father (11) without a mother, Mary's parents (an *UNKNOWN
// father 9 and Martha 10); Anna (5) has no parents. Henry's line goes back
// three more generations (12 to 15), into the seventh above Robert; Henry's
// parents married at Dover. John married twice; his first marriage has
// places and two children, his second a renamed "Other" marriage event and
// a check field. John has message lines, one marked, one naming the text
// file SMITH.TXT.
inline void SmithFamily(ReportRig& rig) {
    FamilyTree& t = rig.tree;
    const int john = t.person("John Albert Smith", 'M');
    const int mary = t.person("Mary Ellen Jones", 'F', "1855");
    const int william = t.person("William Smith", 'M', "6 Jun 1880");
    const int sarah = t.person("Sarah Smith", 'F', "1882");
    const int anna = t.person("Anna Brown", 'F', "1884");
    const int robert = t.person("Robert Smith", 'M', "2 Feb 1910");
    const int elizabeth = t.person("Elizabeth Grey", 'F', "1860");
    const int thomas = t.person("Thomas Smith", 'M', "1905");
    const int unknown = t.person("*UNKNOWN", 'M');
    const int martha = t.person("Martha Hill", 'F', "1830");
    const int henry = t.person("Henry Smith", 'M', "1820");
    const int richard = t.person("Richard Smith", 'M', "1790");
    const int ann = t.person("Ann Cole", 'F', "1795");
    const int edward = t.person("Edward Smith", 'M', "1760");
    const int walter = t.person("Walter Montgomery Smith", 'M', "12 Dec 1731");
    const int first = t.marry(john, mary, {william, sarah});
    const int williams = t.marry(william, anna, {robert});
    const int second = t.marry(john, elizabeth, {thomas});
    t.marry(unknown, martha, {mary});
    t.marry(henry, 0, {john});
    const int henrys = t.marry(richard, ann, {henry});
    t.marry(edward, 0, {richard});
    t.marry(walter, 0, {edward});
    using P = kw::PersonRecord;
    rig.date(john, P::Born, "12 Mar 1850");
    rig.place(john, P::Born, "Boston, Suffolk, Massachusetts", "ok");
    rig.date(john, P::Baptized, "20 Mar 1850");
    rig.place(john, P::Baptized, "Old North Church");
    rig.date(john, P::Died, "1920");
    rig.place(john, P::Died, "Salem");
    t.edit(john, [](P& p) {
        p.reference = kw::FitField("R-100", 15);
        p.occupation = kw::FitField("Farmer", 25);
    });
    rig.messages(john, {"*Served in the war", "Kept bees", "$$SMITH.TXT"});
    rig.date(mary, P::Died, "1901");
    rig.place(mary, P::Died, "Salem");
    rig.place(william, P::Born, "Salem");
    rig.place(robert, P::Died, "Lynn");
    rig.marriageEvent(first, kw::MarriageRecord::Married, "1879", "Salem");
    rig.marriageEvent(williams, kw::MarriageRecord::Married, "1908", "");
    rig.marriageEvent(second, kw::MarriageRecord::Married, "1902", "", "chk");
    rig.marriageEvent(second, kw::MarriageRecord::Other, "1903", "Boston");
    rig.marriageEvent(henrys, kw::MarriageRecord::Married, "1815", "Dover");
    writeFile(rig.fx.dir.file("SMITH.TXT"), "A letter from John\r\nwritten in 1890\r\n");
    static_cast<void>(thomas);
    rig.ready();
}

// Output to a disk file (with or without printer codes) under the name the
// report offers, taken with Enter.
inline void ToDiskFile(ReportRig& rig, kw::DeviceKind kind) {
    rig.toDevice(kind);
    rig.keys().press(kw::keys::Enter);
}

// Renamed labels of the optional events: Baptized becomes "Christen:",
// the marriage's Other becomes "Divorced:".
inline void RenamedLabels(kw::Options& o) {
    o.setText(kw::TextSetting::BaptizedLabel, "Christen:");
    o.setText(kw::TextSetting::MarriageOtherLabel, "Divorced:");
}

}  // namespace kwtest
