// The page calls of platform/web/page.cpp, linked in with --js-library.
mergeInto(LibraryManager.library, {
  talkisle_page_bind_canvas__deps: ['$specialHTMLTargets'],
  talkisle_page_bind_canvas: function () {
    if (!Module.canvas) return 0;
    specialHTMLTargets['!canvas'] = Module.canvas;
    return 1;
  },

  talkisle_page_unmasked_renderer__deps: ['$GL'],
  talkisle_page_unmasked_renderer: function (out, size) {
    var gl = GL.currentContext && GL.currentContext.GLctx;
    var name = '';
    if (gl) {
      var info = gl.getExtension('WEBGL_debug_renderer_info');
      name = (info && gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) || gl.getParameter(gl.RENDERER) || '';
    }
    stringToUTF8(String(name), out, size);
  },

  // A probe element padded by the insets: the browser resolves env() into its padding.
  talkisle_page_safe_area: function (out) {
    if (typeof document == 'undefined' || !document.body) return;
    var probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
      'padding-left:env(safe-area-inset-left,0px);padding-right:env(safe-area-inset-right,0px);' +
      'padding-top:env(safe-area-inset-top,0px);padding-bottom:env(safe-area-inset-bottom,0px)';
    document.body.appendChild(probe);
    var style = getComputedStyle(probe);
    var sides = [style.paddingLeft, style.paddingRight, style.paddingTop, style.paddingBottom];
    for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = parseFloat(sides[i]) || 0;
    probe.remove();
  },

  talkisle_page_block_gestures: function () {
    var canvas = Module.canvas;
    var stop = function (e) { e.preventDefault(); };
    canvas.addEventListener('contextmenu', stop);
    canvas.addEventListener('selectstart', stop);
    canvas.addEventListener('gesturestart', stop);
    canvas.style.touchAction = 'none';
    canvas.style.userSelect = 'none';
    canvas.style.webkitUserSelect = 'none';
    canvas.style.webkitTouchCallout = 'none';
  },

  talkisle_page_hidden: function () {
    return typeof document != 'undefined' && document.hidden ? 1 : 0;
  },

  talkisle_page_viewport: function (out) {
    HEAPF64[out >> 3] = (typeof window != 'undefined' && window.innerWidth) || 1;
    HEAPF64[(out >> 3) + 1] = (typeof window != 'undefined' && window.innerHeight) || 1;
  },

  talkisle_page_can_vibrate: function () {
    return typeof navigator != 'undefined' && typeof navigator.vibrate == 'function' ? 1 : 0;
  },

  talkisle_page_vibrate: function (ms) {
    navigator.vibrate(ms);
  },

  talkisle_page_persist: function () {
    if (Module.talkislePersist) Module.talkislePersist();
  },

  talkisle_page_in_browser: function () {
    return typeof window == 'object' && typeof document == 'object' ? 1 : 0;
  },
});
