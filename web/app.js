// The Mesh Kneader workbench page: the palette, the rendered document with
// its mesh points drawn over it, picking points, undo, redo and save. Every
// change goes to mkhost (see host/app/workbench.h for the HTTP API); the page
// keeps no document state of its own besides what it last fetched.
'use strict';

const $ = (id) => document.getElementById(id);

const page = {
  state: null,      // GET /api/state
  doc: null,        // GET /api/document
  view: null,       // {x0, y0, x1, y1}: the document rectangle the picture shows
  fixedView: null,  // the view kept across changes; null fits the art again
  viewSize: null,   // the stage size, in CSS pixels, the view was drawn for
  pictureUrl: null,
  busy: false,
  renderSerial: 0,
};

// --- talking to mkhost ------------------------------------------------------

async function api(path, body) {
  const options = body === undefined ? {} : {
    method: 'POST',
    headers: {'Content-Type': 'application/json'},
    body: JSON.stringify(body),
  };
  const response = await fetch(path, options);
  const type = response.headers.get('Content-Type') || '';
  const answer = type.startsWith('application/json') ? await response.json() : {};
  if (answer.dialogs) showDialogs(answer.dialogs);
  if (answer.state) applyState(answer.state);
  if (!response.ok) throw new Error(answer.error || `${response.status} ${response.statusText}`);
  return answer;
}

// One change at a time; the page is refreshed after it, also when it failed.
async function change(what, path, body) {
  if (page.busy) return;
  page.busy = true;
  $('palette').classList.add('busy');
  try {
    const answer = await api(path, body);
    status(describe(what, answer));
    if (answer.handlesLeft) message(`host handles still alive after ${what}:${answer.handlesLeft}`, 'error');
  } catch (e) {
    status(`${what}: ${e.message}`, true);
    message(`${what}: ${e.message}`, 'error');
  } finally {
    page.busy = false;
    $('palette').classList.remove('busy');
    await refresh();
  }
}

function describe(what, answer) {
  if (answer.picked !== undefined) return answer.picked ? `selected ${answer.picked}` : 'nothing there: selection cleared';
  if (answer.changed === false) return `${what}: the document did not change`;
  if (answer.saved) return `saved ${answer.saved}`;
  return what;
}

async function refresh() {
  try {
    const [state, doc] = await Promise.all([api('/api/state'), api('/api/document')]);
    applyState(state);
    page.doc = doc;
    await render();
  } catch (e) {
    status(`cannot reach mkhost: ${e.message}`, true);
  }
}

// --- state, messages, dialogs ---------------------------------------------

function applyState(state) {
  page.state = state;
  $('undo').disabled = !state.canUndo;
  $('redo').disabled = !state.canRedo;
  $('save').disabled = !state.canSave || !state.modified;
  $('save').title = state.canSave ? 'Save to the file (Ctrl+S)' : 'No file: mkhost serve was started without one';
  const file = $('file');
  file.textContent = state.file || 'the built-in sample (not saved)';
  file.classList.toggle('modified', state.modified);
  $('history-depth').textContent = `undo ${state.undoDepth} · redo ${state.redoDepth}`;
  $('palette').classList.toggle('hidden-palette', !state.paletteVisible);
  const note = $('palette-note');
  note.hidden = state.paletteVisible;
  note.textContent = state.paletteOpen ? 'The palette is hidden: its buttons refuse clicks. "Palette menu" shows it.'
                                       : 'The plug-in did not open its palette.';
  document.title = `${state.modified ? '● ' : ''}${state.file || 'sample'} — Mesh Kneader workbench`;
}

function status(text, error = false) {
  $('status-text').textContent = text;
  $('status').classList.toggle('error', error);
}

function message(text, kind) {
  const li = document.createElement('li');
  li.textContent = text;
  if (kind) li.className = kind;
  $('messages').prepend(li);
}

// "dialog: TITLE: TEXT..." lines: the plug-in's alerts and modal dialogs.
function showDialogs(lines) {
  if (!lines.length) return;
  for (const line of lines) message(line.replace(/^dialog: /, ''), 'dialog');
  const [first, ...rest] = lines[lines.length - 1].replace(/^dialog: /, '').split(': ');
  $('dialog-title').textContent = first;
  $('dialog-text').textContent = rest.join(': ');
  const dialog = $('dialog');
  if (!dialog.open) dialog.showModal();
}

// --- the palette ------------------------------------------------------------

const held = {alt: false, ctrl: false};

function modifiers(event) {
  return {
    alt: event.altKey || $('latch-alt').checked,
    ctrl: event.ctrlKey || event.metaKey || $('latch-ctrl').checked,
  };
}

async function buildPalette() {
  const palette = await api('/api/buttons');
  $('palette-title').textContent = palette.title || 'Palette';
  $('title').textContent = `${palette.title || 'Mesh Kneader'} workbench`;
  const grid = $('palette');
  grid.replaceChildren();
  grid.style.gridTemplateColumns = `repeat(${palette.columns}, 36px)`;
  for (const b of palette.buttons) {
    const button = document.createElement('button');
    button.style.gridRow = b.row + 1;
    button.style.gridColumn = b.column + 1;
    button.dataset.id = b.id;
    const label = b.name || `button ${b.id}`;
    button.setAttribute('aria-label', label);
    button.title = b.tooltip ? `${label}\n\n${b.tooltip}` : label;
    if (!b.bound) {
      button.classList.add('unbound');
      button.disabled = true;
    }
    if (b.picture !== null) {
      const img = document.createElement('img');
      img.src = `/api/picture/${b.picture}.png`;
      img.alt = '';
      button.append(img);
    } else {
      button.textContent = b.id % 100;
    }
    button.addEventListener('mouseenter', () => {
      $('help-title').textContent = `${label} (${b.id})`;
      $('help-text').textContent = b.tooltip || 'No tooltip.';
    });
    button.addEventListener('click', (event) => {
      const keys = modifiers(event);
      const with_ = [keys.alt && 'Alt', keys.ctrl && 'Ctrl'].filter(Boolean).join('+');
      change(`${label}${with_ ? ' with ' + with_ : ''}`, '/api/click', {button: b.id, ...keys});
    });
    grid.append(button);
  }
}

function showHeld() {
  $('held').textContent = [held.alt && 'Alt', held.ctrl && 'Ctrl'].filter(Boolean).join('+') + (held.alt || held.ctrl ? ' held' : '');
}

// --- the canvas -------------------------------------------------------------

function stageSize() {
  const stage = $('stage');
  return {width: Math.max(1, stage.clientWidth), height: Math.max(1, stage.clientHeight)};
}

async function render() {
  const serial = ++page.renderSerial;
  const {width, height} = stageSize();
  // Device pixels, at most 4096 a side (the server's bound), one factor for both sides.
  const scale = Math.min(window.devicePixelRatio || 1, 2, 4096 / width, 4096 / height);
  const params = new URLSearchParams({
    width: Math.max(1, Math.round(width * scale)),
    height: Math.max(1, Math.round(height * scale)),
  });
  const v = page.fixedView;
  if (v) params.set('view', [v.x0, v.y0, v.x1, v.y1].join(','));
  const response = await fetch(`/api/render.png?${params}`);
  if (!response.ok) {
    const answer = await response.json().catch(() => ({}));
    throw new Error(answer.error || response.statusText);
  }
  const blob = await response.blob();
  if (serial !== page.renderSerial) return;  // a later render is on its way
  const [x0, y0, x1, y1] = response.headers.get('X-Mk-View').split(' ').map(Number);
  page.view = {x0, y0, x1, y1};
  page.viewSize = {width, height};
  page.fixedView = page.view;  // the view stays put while operations change the art
  if (page.pictureUrl) URL.revokeObjectURL(page.pictureUrl);
  page.pictureUrl = URL.createObjectURL(blob);
  $('picture').src = page.pictureUrl;
  drawMarks();
}

// Document point to stage pixels (document y up, picture y down).
function toStage(p) {
  const {width, height} = stageSize();
  const v = page.view;
  return [(p[0] - v.x0) / (v.x1 - v.x0) * width, (v.y1 - p[1]) / (v.y1 - v.y0) * height];
}

function toDocument(sx, sy) {
  const {width, height} = stageSize();
  const v = page.view;
  return [v.x0 + sx / width * (v.x1 - v.x0), v.y1 - sy / height * (v.y1 - v.y0)];
}

function unitsPerPixel() {
  return (page.view.x1 - page.view.x0) / stageSize().width;
}

// The mesh lines and points, and path anchors, over the picture.
function drawMarks() {
  const canvas = $('marks');
  const {width, height} = stageSize();
  const dpr = window.devicePixelRatio || 1;
  canvas.width = Math.round(width * dpr);
  canvas.height = Math.round(height * dpr);
  const g = canvas.getContext('2d');
  g.setTransform(dpr, 0, 0, dpr, 0, 0);
  g.clearRect(0, 0, width, height);
  if (!$('overlay').checked || !page.doc || !page.view) return;
  const walk = (list) => {
    for (const art of list || []) {
      if (art.type === 'mesh') drawMesh(g, art);
      else if (art.type === 'path') drawPath(g, art);
      walk(art.children);
    }
  };
  walk(page.doc.art);
}

// A piece from node a to node b: a, out, (in, at, out) per inner point, in, b.
function pieceCurve(g, a, piece, b) {
  const controls = [a.at, piece.out];
  for (const p of piece.points) controls.push(p.in, p.at, p.out);
  controls.push(piece.in, b.at);
  const s = controls.map(toStage);
  g.moveTo(...s[0]);
  for (let k = 1; k + 2 < s.length; k += 3) g.bezierCurveTo(...s[k], ...s[k + 1], ...s[k + 2]);
}

function marker(g, p, shape, selected, size) {
  const [x, y] = toStage(p);
  g.beginPath();
  if (shape === 'square') g.rect(x - size / 2, y - size / 2, size, size);
  else g.arc(x, y, size / 2, 0, 2 * Math.PI);
  g.fillStyle = selected ? '#1a73e8' : '#ffffff';
  g.fill();
  g.lineWidth = 1;
  g.strokeStyle = '#1a73e8';
  g.stroke();
}

function drawMesh(g, art) {
  const whole = art.selected === true;
  g.beginPath();
  art.rows.forEach((row, j) => row.forEach((piece, i) => pieceCurve(g, art.nodes[j][i], piece, art.nodes[j][i + 1])));
  art.columns.forEach((column, i) =>
    column.forEach((piece, j) => pieceCurve(g, art.nodes[j][i], piece, art.nodes[j + 1][i])));
  g.lineWidth = 1;
  g.strokeStyle = 'rgba(26, 115, 232, 0.75)';
  g.stroke();
  for (const lines of [art.rows, art.columns])
    for (const line of lines)
      for (const piece of line)
        for (const p of piece.points) {
          if (p.vertex) marker(g, p.at, 'circle', whole || p.vertex.selected, 7);
          else marker(g, p.at, 'circle', false, 3);  // a knot: not a point of the selection
        }
  for (const row of art.nodes) for (const node of row) marker(g, node.at, 'square', whole || node.selected, 7);
}

function drawPath(g, art) {
  const whole = art.selected === true;
  for (const a of art.anchors) marker(g, a.at, 'square', whole || a.selected, 6);
}

// --- pointer: pick, zoom, pan --------------------------------------------------

const pickRadiusPixels = 7;
let pan = null;  // {x, y, view} while the middle button drags

function setupStage() {
  const stage = $('stage');
  stage.addEventListener('mousedown', (event) => {
    if (!page.view) return;
    if (event.button === 1) {
      event.preventDefault();
      pan = {x: event.clientX, y: event.clientY, view: page.view};
      stage.classList.add('panning');
    }
  });
  window.addEventListener('mousemove', (event) => {
    if (!page.view) return;
    const r = stage.getBoundingClientRect();
    const [x, y] = toDocument(event.clientX - r.left, event.clientY - r.top);
    $('pointer').textContent = `x ${x.toFixed(2)}  y ${y.toFixed(2)}`;
    if (pan) {
      const dx = event.clientX - pan.x, dy = event.clientY - pan.y;
      $('picture').style.transform = $('marks').style.transform = `translate(${dx}px, ${dy}px)`;
    }
  });
  window.addEventListener('mouseup', (event) => {
    if (!pan || event.button !== 1) return;
    const u = unitsPerPixel(), dx = (event.clientX - pan.x) * u, dy = (event.clientY - pan.y) * u;
    const v = pan.view;
    pan = null;
    stage.classList.remove('panning');
    page.fixedView = {x0: v.x0 - dx, x1: v.x1 - dx, y0: v.y0 + dy, y1: v.y1 + dy};
    render().finally(() => { $('picture').style.transform = $('marks').style.transform = ''; });
  });
  stage.addEventListener('click', (event) => {
    if (!page.view || event.button !== 0) return;
    const r = stage.getBoundingClientRect();
    const [x, y] = toDocument(event.clientX - r.left, event.clientY - r.top);
    change('select', '/api/select', {x, y, add: event.shiftKey, radius: pickRadiusPixels * unitsPerPixel()});
  });
  stage.addEventListener('wheel', (event) => {
    if (!page.view) return;
    event.preventDefault();
    const r = stage.getBoundingClientRect();
    const [cx, cy] = toDocument(event.clientX - r.left, event.clientY - r.top);
    const f = Math.exp(Math.sign(event.deltaY) * 0.15);  // one notch: 16% nearer or farther
    const v = page.view;
    page.fixedView = {x0: cx + (v.x0 - cx) * f, x1: cx + (v.x1 - cx) * f, y0: cy + (v.y0 - cy) * f, y1: cy + (v.y1 - cy) * f};
    render().catch((e) => status(e.message, true));
  }, {passive: false});
  // A resized canvas keeps its top-left corner and its scale.
  new ResizeObserver(() => {
    if (!page.view) return;
    const v = page.view, old = page.viewSize, now = stageSize();
    const u = (v.x1 - v.x0) / old.width;
    page.fixedView = {x0: v.x0, y1: v.y1, x1: v.x0 + u * now.width, y0: v.y1 - u * now.height};
    render().catch(() => {});
  }).observe(stage);
}

function fit() {
  page.fixedView = null;
  render().catch((e) => status(e.message, true));
}

// --- keys and buttons ---------------------------------------------------------

function setupCommands() {
  $('undo').addEventListener('click', () => change('undo', '/api/undo', {}));
  $('redo').addEventListener('click', () => change('redo', '/api/redo', {}));
  $('save').addEventListener('click', () => change('save', '/api/save', {}));
  $('about').addEventListener('click', () => change('about', '/api/about', {}));
  $('menu').addEventListener('click', () => change('palette menu', '/api/menu', {}));
  $('fit').addEventListener('click', fit);
  $('overlay').addEventListener('change', drawMarks);
  $('clear-messages').addEventListener('click', () => $('messages').replaceChildren());
  const track = (event) => {
    held.alt = event.altKey;
    held.ctrl = event.ctrlKey || event.metaKey;
    showHeld();
  };
  window.addEventListener('keyup', track);
  window.addEventListener('blur', () => { held.alt = held.ctrl = false; showHeld(); });
  window.addEventListener('keydown', (event) => {
    track(event);
    if ($('dialog').open) return;
    const key = event.key.toLowerCase();
    const command = event.ctrlKey || event.metaKey;
    if (command && key === 'z' && !event.shiftKey) {
      event.preventDefault();
      if (page.state && page.state.canUndo) change('undo', '/api/undo', {});
    } else if (command && (key === 'y' || (key === 'z' && event.shiftKey))) {
      event.preventDefault();
      if (page.state && page.state.canRedo) change('redo', '/api/redo', {});
    } else if (command && key === 's') {
      event.preventDefault();
      if (page.state && page.state.canSave) change('save', '/api/save', {});
    } else if (!command && !event.altKey && event.target.tagName !== 'INPUT') {
      if (key === 'f') fit();
      if (key === 'm') { $('overlay').checked = !$('overlay').checked; drawMarks(); }
    }
  });
  window.addEventListener('beforeunload', (event) => {
    if (page.state && page.state.modified && page.state.canSave) event.preventDefault();
  });
}

async function main() {
  setupCommands();
  setupStage();
  try {
    await buildPalette();
  } catch (e) {
    message(`palette: ${e.message}`, 'error');
  }
  await refresh();
  if (!$('status').classList.contains('error')) status('Ready: click a palette button, or a point on the canvas.');
}

main();
