// The browser's side of the web back end: pictures and text drawn by the
// browser into textures, WebAudio voices, the saved store on IndexedDB, the
// page's notices and options, and the events html5.h does not carry.
mergeInto(LibraryManager.library, {
  $zhWeb__deps: ['$GL'],
  $zhWeb: {
    canvas: null,
    voices: {},
    nextVoice: 1,
    buffers: {},
    decoding: {},
    audio: null,
    unlocked: false,
    syncing: false,
    syncAgain: false,
    textFont: 'ZhSans',
    // A texture from an image or canvas, premultiplied as the quad shader wants it.
    texture: function (source) {
      var gl = GLctx;
      var t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      var id = GL.getNewId(GL.textures);
      t.name = id;
      GL.textures[id] = t;
      return id;
    },
    context: function () {
      if (zhWeb.audio) return zhWeb.audio;
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return null;
      zhWeb.audio = new Ctx();
      // Browsers start sound only from a touch, a click or a key.
      var unlock = function () {
        if (zhWeb.audio.state !== 'running' && !document.hidden) zhWeb.audio.resume();
        zhWeb.unlocked = true;
      };
      ['touchend', 'mousedown', 'keydown'].forEach(function (k) {
        window.addEventListener(k, unlock, {capture: true});
      });
      return zhWeb.audio;
    },
    decode: function (path) {
      var ctx = zhWeb.context();
      if (!ctx || zhWeb.buffers[path] || zhWeb.decoding[path]) return;
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        zhWeb.buffers[path] = 'missing';
        return;
      }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      zhWeb.decoding[path] = [];
      var done = function (buffer) {
        zhWeb.buffers[path] = buffer || 'missing';
        var waiting = zhWeb.decoding[path];
        delete zhWeb.decoding[path];
        waiting.forEach(function (id) { zhWeb.start(id); });
      };
      // The callback form: older Safari has no promise from decodeAudioData.
      ctx.decodeAudioData(copy, done, function () { done(null); });
    },
    start: function (id) {
      var v = zhWeb.voices[id];
      if (!v || v.node) return;
      var buffer = zhWeb.buffers[v.path];
      if (!buffer || buffer === 'missing') {
        delete zhWeb.voices[id];
        return;
      }
      var ctx = zhWeb.audio;
      var gain = ctx.createGain();
      gain.gain.value = v.volume;
      gain.connect(ctx.destination);
      var node = ctx.createBufferSource();
      node.buffer = buffer;
      node.loop = v.loop;
      node.connect(gain);
      node.onended = function () {
        if (zhWeb.voices[id] && zhWeb.voices[id].node === node) delete zhWeb.voices[id];
      };
      node.start();
      Module.zhVoicesStarted = (Module.zhVoicesStarted || 0) + 1;
      v.node = node;
      v.gain = gain;
    },
    notice: function (text, kind) {
      var box = document.getElementById('zh-notice');
      if (!box) {
        box = document.createElement('div');
        box.id = 'zh-notice';
        document.body.appendChild(box);
      }
      box.className = kind;
      box.textContent = text;
      box.hidden = false;
      var loading = document.getElementById('zh-loading');
      if (loading && kind === 'error') loading.hidden = true;
      if (kind === 'info') setTimeout(function () { box.hidden = true; }, 8000);
    },
  },

  zh_web_canvas_size__deps: ['$zhWeb'],
  zh_web_canvas_size: function (wPtr, hPtr, dprPtr) {
    var c = Module.canvas;
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(c.clientWidth * dpr));
    var h = Math.max(1, Math.round(c.clientHeight * dpr));
    if (c.width !== w || c.height !== h) {
      c.width = w;
      c.height = h;
    }
    HEAP32[wPtr >> 2] = w;
    HEAP32[hPtr >> 2] = h;
    HEAPF64[dprPtr >> 3] = dpr;
  },

  // Rasterises SVG or PNG bytes at a width (and a height, when given: the SVG
  // is then sized to exactly that); calls zh_web_art_done(id, texture, w, h,
  // rgba) later, rgba being a flat picture's colour (its centre pixel). Whether
  // every pixel is opaque is read back from the canvas once, after the texture
  // is handed over, and told by zh_web_art_opaque(texture).
  zh_web_art_request__deps: ['$zhWeb'],
  zh_web_art_request: function (id, ptr, len, width, height, svg, flat) {
    var bytes = HEAPU8.slice(ptr, ptr + len);
    var url = URL.createObjectURL(new Blob([bytes], {type: svg ? 'image/svg+xml' : 'image/png'}));
    var img = new Image();
    img.onload = function () {
      URL.revokeObjectURL(url);
      var nw = img.naturalWidth || width || 1, nh = img.naturalHeight || nw;
      var w = width > 0 ? width : nw;
      var h = height > 0 ? height : Math.max(1, Math.round(w * nh / nw));
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      var g = c.getContext('2d', {willReadFrequently: true});
      g.drawImage(img, 0, 0, w, h);
      var alpha = function (x, y) {
        try {
          return g.getImageData(x, y, 1, 1).data;
        } catch (e) {
          return [0, 0, 0, 0];
        }
      };
      var rgba = 0;
      if (flat) {
        var p = alpha(w >> 1, h >> 1);
        rgba = ((p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3]) >>> 0;
      }
      var tex = zhWeb.texture(c);
      _zh_web_art_done(id, tex, w, h, rgba);
      // Most pictures have a clear corner: only those with none are read whole.
      var corners = [[0, 0], [w - 1, 0], [0, h - 1], [w - 1, h - 1]];
      if (flat || !corners.every(function (at) { return alpha(at[0], at[1])[3] === 255; })) return;
      setTimeout(function () {
        try {
          var all = g.getImageData(0, 0, w, h).data;
          for (var i = 3; i < all.length; i += 4)
            if (all[i] !== 255) return;
          _zh_web_art_opaque(tex);
        } catch (e) {}
      }, 0);
    };
    img.onerror = function () {
      URL.revokeObjectURL(url);
      _zh_web_art_done(id, 0, 0, 0, 0);
    };
    img.src = url;
  },

  zh_web_texture_free: function (tex) {
    var t = GL.textures[tex];
    if (t) GLctx.deleteTexture(t);
    GL.textures[tex] = null;
  },

  // White text on a transparent canvas, wrapped and aligned as SDL_ttf does it.
  zh_web_text__deps: ['$zhWeb'],
  zh_web_text: function (textPtr, linePx, pt, bold, wrapPx, align, wPtr, hPtr) {
    var text = UTF8ToString(textPtr);
    var font = (bold ? 'bold ' : '') + pt + 'px ' + zhWeb.textFont + ', "DejaVu Sans", sans-serif';
    var c = zhWeb.textCanvas || (zhWeb.textCanvas = document.createElement('canvas'));
    var g = c.getContext('2d');
    g.font = font;
    var lines = [];
    text.split('\n').forEach(function (para) {
      if (wrapPx <= 0) {
        lines.push(para);
        return;
      }
      var line = '';
      para.split(' ').forEach(function (word) {
        var next = line ? line + ' ' + word : word;
        if (line && g.measureText(next).width > wrapPx) {
          lines.push(line);
          line = word;
        } else {
          line = next;
        }
      });
      lines.push(line);
    });
    var widths = lines.map(function (l) { return Math.ceil(g.measureText(l).width); });
    var w = Math.max(1, Math.max.apply(null, widths));
    var h = Math.max(1, lines.length * linePx);
    c.width = w;
    c.height = h;
    g = c.getContext('2d');
    g.font = font;
    g.fillStyle = '#fff';
    g.textBaseline = 'alphabetic';
    // DejaVu's ascent, as SDL_ttf places the first baseline.
    var ascent = Math.round(pt * 0.928) + Math.max(0, Math.round((linePx - pt * 1.164) / 2));
    lines.forEach(function (l, i) {
      var x = align === 0 ? 0 : align === 2 ? w - widths[i] : Math.round((w - widths[i]) / 2);
      g.fillText(l, x, i * linePx + ascent);
    });
    HEAP32[wPtr >> 2] = w;
    HEAP32[hPtr >> 2] = h;
    return zhWeb.texture(c);
  },

  zh_web_audio_preload__deps: ['$zhWeb'],
  zh_web_audio_preload: function (pathPtr) { zhWeb.decode(UTF8ToString(pathPtr)); },

  zh_web_audio_play__deps: ['$zhWeb'],
  zh_web_audio_play: function (pathPtr, loop, volume) {
    var path = UTF8ToString(pathPtr);
    if (!zhWeb.context()) return 0;
    var id = zhWeb.nextVoice++;
    zhWeb.voices[id] = {path: path, loop: !!loop, volume: volume, node: null};
    var b = zhWeb.buffers[path];
    if (b === 'missing') {
      delete zhWeb.voices[id];
      return 0;
    }
    if (b) {
      zhWeb.start(id);
    } else {
      zhWeb.decode(path);
      if (zhWeb.decoding[path]) zhWeb.decoding[path].push(id);
    }
    return zhWeb.voices[id] ? id : 0;
  },

  zh_web_audio_stop__deps: ['$zhWeb'],
  zh_web_audio_stop: function (id) {
    var v = zhWeb.voices[id];
    if (!v) return;
    delete zhWeb.voices[id];
    if (v.node) {
      try { v.node.stop(); } catch (e) {}
      v.node.disconnect();
    }
  },

  zh_web_audio_playing__deps: ['$zhWeb'],
  zh_web_audio_playing: function (id) { return zhWeb.voices[id] ? 1 : 0; },

  zh_web_audio_volume__deps: ['$zhWeb'],
  zh_web_audio_volume: function (id, volume) {
    var v = zhWeb.voices[id];
    if (!v) return;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = volume;
  },

  zh_web_audio_pause__deps: ['$zhWeb'],
  zh_web_audio_pause: function (paused) {
    var ctx = zhWeb.audio;
    if (!ctx) return;
    if (paused) ctx.suspend();
    else if (zhWeb.unlocked) ctx.resume();
  },

  // The save folder is mounted on IndexedDB and read in while the game's code
  // is still compiling (a run dependency holds main until it is done).
  $zhWebStore__deps: ['$zhWeb', '$IDBFS', '$FS'],
  $zhWebStore: {
    mount: function (dir) {
      addRunDependency('zh-store');
      var done = false;
      // 1 the store is ours, 0 it cannot be had, 2 another tab of the game holds it.
      var finish = function (state, why) {
        if (done) return;
        done = true;
        if (state !== 1) console.warn('store: ' + why);
        Module.zhStoreState = state;
        Module.zhStoreReady = performance.now();
        removeRunDependency('zh-store');
      };
      var mount = function () {
        try {
          if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
          FS.mkdir(dir);
          FS.mount(IDBFS, {}, dir);
          FS.syncfs(true, function (err) { finish(err ? 0 : 1, err); });
          // A database that never answers (blocked by the browser) must not hold the game.
          setTimeout(function () { finish(0, 'IndexedDB did not answer'); }, 4000);
        } catch (e) {
          finish(0, e);
        }
      };
      // Two tabs on one save would each write balances read before the other's
      // payments: the first tab holds a lock for as long as it lives.
      if (navigator.locks && navigator.locks.request) {
        navigator.locks.request('zhovrak-store', {ifAvailable: true}, function (lock) {
          if (!lock) {
            finish(2, 'another tab holds the store');
            return;
          }
          mount();
          return new Promise(function () {});
        }).catch(function () { mount(); });
      } else {
        mount();
      }
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
    },
  },

  zh_web_store_state__deps: ['$zhWebStore'],
  zh_web_store_state__postset:
      "if (!Module['preRun']) Module['preRun'] = [];" +
      "if (typeof Module['preRun'] == 'function') Module['preRun'] = [Module['preRun']];" +
      "Module['preRun'].push(function () { zhWebStore.mount('/save'); });",
  zh_web_store_state: function () { return Module.zhStoreState === undefined ? 0 : Module.zhStoreState; },

  zh_web_store_sync__deps: ['$zhWeb'],
  zh_web_store_sync: function () {
    if (zhWeb.syncing) {
      zhWeb.syncAgain = true;
      return;
    }
    zhWeb.syncing = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('store: sync failed', err);
      zhWeb.syncing = false;
      if (zhWeb.syncAgain) {
        zhWeb.syncAgain = false;
        _zh_web_store_sync();
      } else {
        Module.zhSynced = (Module.zhSynced || 0) + 1;
      }
    });
  },

  zh_web_notice__deps: ['$zhWeb'],
  zh_web_notice: function (textPtr, error) {
    zhWeb.notice(UTF8ToString(textPtr), error ? 'error' : 'info');
  },

  zh_web_query: function () {
    var q = location.search || '';
    var n = lengthBytesUTF8(q) + 1;
    var p = _malloc(n);
    stringToUTF8(q, p, n);
    return p;
  },

  // Typing for the game's text field: a hidden box takes the keys (a phone shows its keyboard for it)
  // and hands every character over as it comes; Backspace on the empty box takes one back.
  zh_web_text_box: function (on) {
    var box = document.getElementById('zh-text');
    if (!box) {
      box = document.createElement('input');
      box.id = 'zh-text';
      box.type = 'text';
      box.autocomplete = 'off';
      box.setAttribute('autocapitalize', 'off');
      box.setAttribute('aria-hidden', 'true');
      box.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0';
      box.addEventListener('input', function () {
        if (box.value) Module.ccall('zh_web_typed', null, ['string'], [box.value]);
        box.value = '';
      });
      box.addEventListener('keydown', function (e) {
        if (e.key === 'Backspace' && !box.value) Module.ccall('zh_web_typed_backspace', null, [], []);
      });
      document.body.appendChild(box);
    }
    if (on) box.focus({preventScroll: true});
    else box.blur();
  },

  zh_web_open_url: function (urlPtr) {
    var w = window.open(UTF8ToString(urlPtr), '_blank', 'noopener');
    return w === null ? 0 : 1;
  },

  // The browser's back button and the phone's tilt, which html5.h does not give in this form.
  zh_web_page_events: function () {
    history.pushState({zh: 1}, '');
    window.addEventListener('popstate', function () {
      history.pushState({zh: 1}, '');
      _zh_web_back();
    });
    var asked = false;
    var ask = function () {
      if (asked) return;
      asked = true;
      if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function')
        DeviceMotionEvent.requestPermission().catch(function () {});
    };
    window.addEventListener('touchend', ask, {capture: true});
    // iOS reports gravity with the opposite sign of every other browser.
    var sign = typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function' ? -1 : 1;
    window.addEventListener('devicemotion', function (e) {
      var g = e.accelerationIncludingGravity;
      if (!g || g.x === null) return;
      var angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
      var along = angle === 90 ? -g.y : angle === 270 || angle === -90 ? g.y : g.x;
      _zh_web_tilt(Math.max(-1, Math.min(1, -sign * along / 9.80665)));
    });
  },

  zh_web_first_frame: function () {
    if (Module.zhFirstFrame) return;
    Module.zhFirstFrame = performance.now();
    var loading = document.getElementById('zh-loading');
    if (loading) loading.hidden = true;
  },
});
