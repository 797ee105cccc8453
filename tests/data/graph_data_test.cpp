// `talkisle graph-data`: the dialogue graph as DOT (and SVG through Graphviz) with greetings on
// top, boxes coloured by like value, and unreachable and broken rows marked.
#include "app/tools/graph_data.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/tools/recorded_tables.h"
#include "test_support/engine_fixture.h"
#include "test_support/temp_dir.h"

namespace {

class GraphDataTest : public EngineFixture {
  protected:
    // Greeting 0 -> answer 1 -> lines 2 and 9 (not a say id); line 3 is rude and unreached;
    // answer row 2 names say id 7, which is not there either.
    void SetUp() override {
        EngineFixture::SetUp();
        root.Write("Data/interview - dSay.csv",
                   "index,talk,like\n0,Hi there!,2\n1,Hello.,0\n2,Nice hat!,1\n3,Go away.,-3\n");
        root.Write("Data/interview - dAnswer.csv",
                   "index,A1,A2,A3\n0,1,1,1\n1,-1,-1,-1\n2,1,7,1\n");
        root.Write("Data/interview - dQuestion.csv",
                   "index,Q1,Q2,Q3\n0,-1,-1,-1\n1,2,9,2\n2,-1,-1,-1\n3,-1,-1,-1\n");
        root.Write("Data/interview - dGreeding.csv", "index,greeding\n0,0\n");
        root.Write("Data/interview - dJob.csv", "index,talk\n0,I fix boats.\n");
    }
    std::string Dot() {
        std::ostringstream out, err;
        EXPECT_EQ(talkisle::app::GraphData(root.path().string(), true, out, err), 0) << err.str();
        return out.str();
    }
    static bool Has(const std::string& dot, const std::string& part) {
        return dot.find(part) != std::string::npos;
    }
    TempDir root;
};

TEST_F(GraphDataTest, GreetingsStandOnTopAndBoxesTakeTheColourOfTheirLike) {
    const std::string dot = Dot();
    EXPECT_TRUE(Has(dot, "{ rank=min; s0; }")) << dot;
    EXPECT_TRUE(Has(dot,
                    "s0 [label=\"0  Hi there!\\n+2\", style=\"rounded,filled\", "
                    "fillcolor=\"#b6d7a8\", penwidth=2"))
        << dot;
    // An answer is a square box; the lines it leads to are dashed arrows.
    EXPECT_TRUE(Has(dot, "s1 [label=\"1  Hello.\\n+0\", style=\"filled\", fillcolor=\"#fff2cc\""))
        << dot;
    EXPECT_TRUE(Has(dot, "s0 -> s1;")) << dot;
    EXPECT_TRUE(Has(dot, "s1 -> s2 [style=dashed];")) << dot;
}

TEST_F(GraphDataTest, UnreachableAndBrokenRowsAreMarked) {
    const std::string dot = Dot();
    EXPECT_TRUE(Has(dot,
                    "s3 [label=\"3  Go away.\\n-3\\n(no greeting leads here)\", "
                    "style=\"filled,dashed\""))
        << dot;
    // Say ids outside the say table end at a red octagon; the rows naming them get a red frame
    // and the finding as their tooltip.
    EXPECT_TRUE(Has(dot, "s1 -> missing9 [color=\"#cc0000\"];")) << dot;
    EXPECT_TRUE(Has(dot, "s2 -> missing7 [color=\"#cc0000\"];")) << dot;
    EXPECT_TRUE(Has(dot,
                    "color=\"#cc0000\", penwidth=3, tooltip=\"error: Data/interview - "
                    "dAnswer.csv: row 2 (line 4), column \\\"A2\\\": say id 7 is not a row"))
        << dot;
}

TEST_F(GraphDataTest, SvgComesFromGraphviz) {
    std::ostringstream out, err;
    ASSERT_EQ(talkisle::app::GraphData(root.path().string(), false, out, err), 0) << err.str();
    EXPECT_TRUE(Has(out.str(), "<svg")) << out.str().substr(0, 200);
    EXPECT_TRUE(Has(out.str(), "Hi there!"));
}

}  // namespace
