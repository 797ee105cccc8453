// The floor of the page start-up benchmark: the least an emscripten page can do to show a
// WebGL 2 frame. It makes a context on #canvas, draws one triangle and, like the game, reports
// its first presented frame through window.talkisle.onFirstFrame.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

static const char* kVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec2 pos;\n"
    "void main() { gl_Position = vec4(pos, 0.0, 1.0); }\n";
static const char* kFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "out vec4 color;\n"
    "void main() { color = vec4(0.91, 0.25, 0.11, 1.0); }\n";

static GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, 0);
    glCompileShader(shader);
    return shader;
}

static int frames = 0;

static void frame(void) {
    glClearColor(0.16f, 0.55f, 0.78f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The browser presents what this callback drew once it returns; the next callback runs after
    // that, so the first frame is known to be on screen there.
    if (++frames == 2) {
        EM_ASM({
            const t = window.talkisle;
            if (t) {
                t.state = "running";
                if (t.onFirstFrame) t.onFirstFrame();
            }
        });
    }
}

int main(void) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.alpha = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) {
        EM_ASM({
            const t = window.talkisle;
            if (t && t.onError) t.onError("WebGL 2 context could not be made");
        });
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    // Fill the page at the device's pixel ratio, as a game page would.
    double css_width = 0, css_height = 0;
    emscripten_get_element_css_size("#canvas", &css_width, &css_height);
    double ratio = emscripten_get_device_pixel_ratio();
    int width = (int)(css_width * ratio), height = (int)(css_height * ratio);
    emscripten_set_canvas_element_size("#canvas", width, height);
    glViewport(0, 0, width, height);

    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    glUseProgram(program);

    static const float kCorners[] = {0.0f, 0.6f, -0.6f, -0.5f, 0.6f, -0.5f};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, 0);

    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
