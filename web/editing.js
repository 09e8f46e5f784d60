// Editing on the canvas with the mouse and the keyboard: picking points,
// the rubber band, dragging points and handle ends, inserting and deleting
// grid lines, nudging, zooming and panning.
//
// A drag is drawn on the page's copy of the scene while it goes on and sent
// as one change when the button is released, so that it is one undo step.
'use strict';

const pickRadiusPixels = 7;
const dragThresholdPixels = 3;

const editing = {
  gesture: null,  // the left-button press under way (see pressAt)
  active: null,   // {uid, ref} of the point last grabbed: its handles stay drawn
  pan: null,      // {x, y, view} while the middle button drags
  eyedropper: false,
};

function stagePoint(event) {
  const r = $('stage').getBoundingClientRect();
  return [event.clientX - r.left, event.clientY - r.top];
}

function insideStage(event) {
  const r = $('stage').getBoundingClientRect();
  return event.clientX >= r.left && event.clientX < r.right && event.clientY >= r.top && event.clientY < r.bottom;
}

// A press of the left button: a handle end, a point, or empty space (the
// rubber band, or a click).
function pressAt(event) {
  const s = stagePoint(event);
  const target = page.scene && $('overlay').checked
    ? grabAt(page.scene, s, pickRadiusPixels, toStage, editing.active) : null;
  const g = {kind: target ? target.kind : 'band', start: s, at: s, moved: false, target, shift: event.shiftKey,
             scene: page.scene};
  if (target && target.kind === 'point') editing.active = {uid: target.art.uid, ref: target.point.ref};
  if (target && target.kind === 'handle') {
    const {point, side} = target;
    g.original = {[side]: handleAt(point, side), [oppositeSide[side]]: handleAt(point, oppositeSide[side])};
    // The handle end keeps its offset from the cursor: no jump at the start.
    const grabbed = toDocument(...s);
    g.offset = [g.original[side][0] - grabbed[0], g.original[side][1] - grabbed[1]];
  }
  if (target && target.kind === 'point') {
    // A selected point drags the whole selection; another point (or a knot) drags alone.
    const {art, point} = target;
    g.moving = isSelected(art, point) ? selectedPoints(page.scene) : [{art, point}];
    g.applied = [0, 0];
  }
  return g;
}

// A scene that arrives during a drag replaces the one the drag was drawn
// on: the drag finds its points again there and is drawn anew.
function followScene(g) {
  if (g.scene === page.scene) return;
  g.scene = page.scene;
  const again = (m) => findPoint(page.scene, m.art.uid, m.point.ref);
  if (g.kind === 'point') {
    g.moving = g.moving.map((m) => again(m) || m);
    g.applied = [0, 0];
  } else if (g.kind === 'handle') {
    const found = again(g.target);
    if (found) Object.assign(g.target, found);
  }
}

function selectedPoints(scene) {
  const out = [];
  for (const art of editables(scene))
    for (const point of art.points)
      if (isSelected(art, point)) out.push({art, point});
  return out;
}

function dragTo(g, event) {
  g.at = stagePoint(event);
  if (!g.moved && Math.hypot(g.at[0] - g.start[0], g.at[1] - g.start[1]) < dragThresholdPixels) return;
  g.moved = true;
  g.alt = event.altKey;
  followScene(g);
  if (g.kind === 'point') {
    const [x0, y0] = toDocument(...g.start), [x1, y1] = toDocument(...g.at);
    const dx = x1 - x0 - g.applied[0], dy = y1 - y0 - g.applied[1];
    for (const {art, point} of g.moving) movePointLocally(art, point, dx, dy);
    g.applied = [x1 - x0, y1 - y0];
  } else if (g.kind === 'handle') {
    const p = toDocument(...g.at);
    g.handleAt = [p[0] + g.offset[0], p[1] + g.offset[1]];
    setHandleLocally(g.target.art, g.target.point, g.target.side, g.handleAt, g.alt, g.original);
  }
  drawMarks();
}

// The release: one change for the whole drag, or a click.
function release(g, event) {
  const [x, y] = toDocument(...g.at);
  if (g.moved && !insideStage(event)) {
    refused('drag', 'it ended outside the canvas, so nothing was changed');
    refresh(true);
    return;
  }
  if (!g.moved) {
    const add = event.shiftKey;
    change('select', '/api/select', {x, y, add, radius: pickRadiusPixels * unitsPerPixel()});
    return;
  }
  if (g.kind === 'band') {
    const [x0, y0] = toDocument(...g.start);
    const rect = [Math.min(x0, x), Math.min(y0, y), Math.max(x0, x), Math.max(y0, y)];
    change('box selection', '/api/select', {rect, add: g.shift});
  } else if (g.kind === 'point') {
    const [dx, dy] = g.applied;
    const {art, point} = g.target;
    if (dx === 0 && dy === 0) return;  // dragged back to where it started
    const what = `move ${g.moving.length > 1 ? `${g.moving.length} points` : describePoint(point)}`;
    const previewed = [...new Set(g.moving.map((m) => m.art.uid))];
    if (g.moving.length === 1 && !isSelected(art, point))
      change(what, '/api/move', {uid: art.uid, ref: point.ref, dx, dy}, {previewed});
    else
      change(what, '/api/move', {dx, dy}, {previewed});
  } else if (g.kind === 'handle') {
    const {art, point, side} = g.target;
    change(`handle ${side} of ${describePoint(point)}${g.alt ? ' alone' : ''}`, '/api/handle',
           {uid: art.uid, ref: point.ref, side, at: g.handleAt, alt: g.alt}, {previewed: [art.uid]});
  }
}

function cancelGesture(why) {
  if (!editing.gesture) return false;
  const moved = editing.gesture.moved;
  editing.gesture = null;
  if (moved) {
    status(why);
    refresh(true);  // the preview goes back to the document as it is
  }
  drawMarks();
  return true;
}

function drawGesture(g) {
  const gesture = editing.gesture;
  if (!gesture || gesture.kind !== 'band' || !gesture.moved) return;
  const [x0, y0] = gesture.start, [x1, y1] = gesture.at;
  g.fillStyle = colors.bandFill;
  g.fillRect(Math.min(x0, x1), Math.min(y0, y1), Math.abs(x1 - x0), Math.abs(y1 - y0));
  g.strokeStyle = colors.band;
  g.lineWidth = 1;
  g.strokeRect(Math.min(x0, x1) + 0.5, Math.min(y0, y1) + 0.5, Math.abs(x1 - x0), Math.abs(y1 - y0));
}

// Status line: where the cursor is, and the art and point under it.
function showPointer(event) {
  const s = stagePoint(event);
  const [x, y] = toDocument(...s);
  let text = `x ${x.toFixed(2)}  y ${y.toFixed(2)}`;
  const hit = page.scene && nearestPoint(page.scene, s, pickRadiusPixels, toStage);
  const art = hit ? hit.art : artAt(page.scene, [x, y]);
  if (art) text += `  ·  ${art.name || art.type}`;
  if (hit) text += ` ${describePoint(hit.point)}`;
  if (editing.eyedropper) {
    const rgb = pixelAt(...s);
    if (rgb) text += `  ·  ${rgbToHex(rgb)}`;
  }
  $('pointer').textContent = text;
}

function setupStage() {
  const stage = $('stage');
  stage.addEventListener('mousedown', (event) => {
    if (!page.view) return;
    stage.focus();
    if (event.button === 1) {
      event.preventDefault();
      editing.pan = {x: event.clientX, y: event.clientY, view: page.view};
      stage.classList.add('panning');
    } else if (event.button === 0) {
      event.preventDefault();
      if (editing.eyedropper) {
        pickColorAt(stagePoint(event));
        return;
      }
      editing.gesture = pressAt(event);
    }
  });
  window.addEventListener('mousemove', (event) => {
    if (!page.view) return;
    if (insideStage(event)) showPointer(event);
    if (editing.gesture) dragTo(editing.gesture, event);
    if (editing.pan) {
      const dx = event.clientX - editing.pan.x, dy = event.clientY - editing.pan.y;
      $('picture').style.transform = $('canvas').style.transform = `translate(${dx}px, ${dy}px)`;
    }
  });
  window.addEventListener('mouseup', (event) => {
    if (event.button === 0 && editing.gesture) {
      const g = editing.gesture;
      editing.gesture = null;
      release(g, event);
      drawMarks();
    } else if (event.button === 1 && editing.pan) {
      const u = unitsPerPixel(), dx = (event.clientX - editing.pan.x) * u, dy = (event.clientY - editing.pan.y) * u;
      const v = editing.pan.view;
      editing.pan = null;
      stage.classList.remove('panning');
      $('picture').style.transform = $('canvas').style.transform = '';
      setView({x0: v.x0 - dx, x1: v.x1 - dx, y0: v.y0 + dy, y1: v.y1 + dy});
    }
  });
  stage.addEventListener('dblclick', (event) => {
    if (!page.view || !page.scene || editing.eyedropper) return;
    const s = stagePoint(event);
    const line = nearestLine(page.scene, s, pickRadiusPixels, toStage);
    if (!line) {
      refused('insert a line', 'double-click on a grid line of a mesh');
      return;
    }
    const [x, y] = toDocument(...s);
    change(`insert a ${line.piece.axis === 'i' ? 'column' : 'row'} in ${line.art.name}`, '/api/line/insert',
           {uid: line.art.uid, x, y, radius: pickRadiusPixels * unitsPerPixel()});
  });
  stage.addEventListener('wheel', (event) => {
    if (!page.view) return;
    event.preventDefault();
    const f = Math.exp(Math.sign(event.deltaY) * 0.15);  // one notch: 16% nearer or farther
    zoom(f, toDocument(...stagePoint(event)));
  }, {passive: false});
  stage.addEventListener('mouseleave', () => { $('pointer').textContent = ''; });
}

// --- keys ---------------------------------------------------------------------------

const nudgeKeys = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1]};

function typing(event) {
  const t = event.target;
  return t && (t.tagName === 'INPUT' || t.tagName === 'SELECT' || t.tagName === 'TEXTAREA');
}

function undo() { if (page.state && page.state.canUndo) change('undo', '/api/undo', {}); }
function redo() { if (page.state && page.state.canRedo) change('redo', '/api/redo', {}); }

function setupCommands() {
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  $('save').addEventListener('click', save);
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
  window.addEventListener('blur', () => {
    held.alt = held.ctrl = false;
    showHeld();
    cancelGesture('drag cancelled: the window lost the focus');
  });
  window.addEventListener('keydown', (event) => {
    track(event);
    if (document.querySelector('dialog[open]')) return;  // the dialog has the keys
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const command = event.ctrlKey || event.metaKey;
    if (command && key === 's') {
      event.preventDefault();
      save();
    } else if (typing(event)) {
      return;
    } else if (command && key === 'z' && !event.shiftKey) {
      event.preventDefault();
      undo();
    } else if (command && (key === 'y' || (key === 'z' && event.shiftKey))) {
      event.preventDefault();
      redo();
    } else if (command && key === 'a') {
      event.preventDefault();
      change('select all', '/api/select', {all: true});
    } else if (key === 'Escape') {
      if (cancelGesture('drag cancelled')) return;
      if (editing.eyedropper) return setEyedropper(false);
      change('clear the selection', '/api/select', {clear: true});
    } else if (nudgeKeys[key] && !command && !event.altKey) {
      event.preventDefault();
      const step = event.shiftKey ? 10 : 1;
      const [dx, dy] = nudgeKeys[key];
      change(`nudge ${step}`, '/api/move', {dx: dx * step, dy: dy * step});
    } else if ((key === 'Delete' || key === 'Backspace') && !command) {
      event.preventDefault();
      change('delete the selected row or column', '/api/line/delete', {});
    } else if (!command && !event.altKey) {
      if (key === '+' || key === '=') zoom(1 / 1.25);
      else if (key === '-' || key === '_') zoom(1.25);
      else if (key === '0' || key === 'f') fit();
      else if (key === 'm') { $('overlay').checked = !$('overlay').checked; drawMarks(); }
      else if (key === 'i') setEyedropper(!editing.eyedropper);
      else if (key === 'n') openNewMesh();
      else if (key === '?' || key === 'F1') { event.preventDefault(); toggleHelp(); }
    }
  });
  window.addEventListener('beforeunload', (event) => {
    if (page.state && page.state.modified && page.state.canSave) event.preventDefault();
  });
}
