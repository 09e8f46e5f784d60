// The page's panels and dialogs: new meshes, meshes from paths, opening a
// document or an SVG, placing a PNG, downloads, Save (asking before it
// overwrites a file changed on disk), the colour of the selected nodes, the
// eyedropper and the list of keys.
'use strict';

const maxUploadBytes = 64 * 1024 * 1024;  // the server's body limit of /api/open and /api/place

function setupPanels() {
  $('new-mesh').addEventListener('click', openNewMesh);
  $('new-mesh-form').addEventListener('submit', submitNewMesh);
  $('new-mesh-preset').addEventListener('change', () => {
    $('new-mesh-color').disabled = $('new-mesh-preset').value !== '';
  });
  $('mesh-from-path').addEventListener('click', () => $('mesh-from-path-dialog').showModal());
  $('mesh-from-path-form').addEventListener('submit', submitMeshFromPath);
  for (const id of ['new-mesh-cancel', 'mesh-from-path-cancel', 'conflict-cancel'])
    $(id).addEventListener('click', (event) => event.target.closest('dialog').close());
  $('open').addEventListener('click', () => $('open-input').click());
  $('open-input').addEventListener('change', () => openFile($('open-input')));
  $('place').addEventListener('click', () => $('place-input').click());
  $('place-input').addEventListener('change', () => placeFile($('place-input')));
  $('color-input').addEventListener('change', () => applyColor(hexToRgb($('color-input').value)));
  $('color-hex').addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    const rgb = hexToRgb($('color-hex').value);
    if (!rgb) refused('colour', `"${$('color-hex').value}" is not a colour: write it as #rrggbb`);
    else applyColor(rgb);
  });
  $('eyedropper').addEventListener('click', () => setEyedropper(!editing.eyedropper));
  $('help-button').addEventListener('click', toggleHelp);
  // The download menu closes once a download is chosen, or on a click elsewhere.
  window.addEventListener('click', (event) => {
    const menu = $('downloads');
    if (menu.open && (event.target.closest('#downloads a') || !event.target.closest('#downloads'))) menu.open = false;
  });
  $('conflict-overwrite').addEventListener('click', () => {
    $('conflict-dialog').close();
    change('save', '/api/save', {force: true});
  });
}

// --- new meshes -------------------------------------------------------------------

function openNewMesh() {
  // The rectangle proposed: the middle of what the canvas shows, in round numbers.
  if (page.view) {
    const v = page.view, w = v.x1 - v.x0, h = v.y1 - v.y0;
    const step = Math.pow(10, Math.floor(Math.log10(Math.max(w, h) / 10)));
    const round = (x) => Math.round(x / step) * step;
    $('new-mesh-x0').value = round(v.x0 + w / 4);
    $('new-mesh-y0').value = round(v.y0 + h / 4);
    $('new-mesh-x1').value = round(v.x1 - w / 4);
    $('new-mesh-y1').value = round(v.y1 - h / 4);
  }
  $('new-mesh-dialog').showModal();
}

function submitNewMesh(event) {
  event.preventDefault();
  const n = (id) => Number($(id).value);
  const rows = n('new-mesh-rows'), columns = n('new-mesh-columns');
  const rect = ['new-mesh-x0', 'new-mesh-y0', 'new-mesh-x1', 'new-mesh-y1'].map(n);
  const why = !Number.isInteger(rows) || !Number.isInteger(columns) || rows < 1 || columns < 1
    ? 'rows and columns must be whole numbers of at least 1'
    : !rect.every(Number.isFinite) || !(rect[0] < rect[2]) || !(rect[1] < rect[3])
      ? 'the rectangle needs X0 < X1 and Y0 < Y1' : '';
  $('new-mesh-error').textContent = why;
  if (why) return;
  $('new-mesh-dialog').close();
  const body = {rows, columns, rect};
  const preset = $('new-mesh-preset').value;
  if (preset) body.preset = preset;
  else body.color = {rgb: hexToRgb($('new-mesh-color').value)};
  change(`new ${rows} × ${columns} mesh`, '/api/new', body);
}

function submitMeshFromPath(event) {
  event.preventDefault();
  const rows = Number($('path-mesh-rows').value), columns = Number($('path-mesh-columns').value);
  if (!Number.isInteger(rows) || !Number.isInteger(columns) || rows < 1 || columns < 1) {
    $('mesh-from-path-error').textContent = 'rows and columns must be whole numbers of at least 1';
    return;
  }
  $('mesh-from-path-error').textContent = '';
  $('mesh-from-path-dialog').close();
  change(`mesh of ${rows} × ${columns} from the path`, '/api/mesh-from-path', {rows, columns});
}

// --- files ----------------------------------------------------------------------------

function tooLarge(file, bytes, what) {
  if (bytes <= maxUploadBytes) return false;
  refused(what, `${file.name} is too large (${(file.size / 1048576).toFixed(1)} MB; the workbench takes up to 64 MB)`);
  return true;
}

async function openFile(input) {
  const file = input.files[0];
  input.value = '';  // the same file can be chosen again
  if (!file) return;
  const what = `open ${file.name}`;
  if (!/\.(json|svg)$/i.test(file.name)) {
    refused(what, 'choose a document (.mkd.json) or an SVG file (.svg)');
    return;
  }
  if (tooLarge(file, file.size + 1024, what)) return;
  let text;
  try {
    text = await file.text();
  } catch (e) {
    refused(what, `the file cannot be read (${e.message})`);
    return;
  }
  const answer = await change(what, '/api/open', {name: file.name, text});
  if (!answer) return;
  const warnings = answer.warnings || [];
  for (const w of warnings) message(`${file.name}: ${w}`, 'warning');
  if (warnings.length) {
    status(`opened ${file.name}: ${warnings.length} warning${warnings.length > 1 ? 's' : ''} (see Messages)`);
    showMessageDialog(`Opened ${file.name}`, warnings.join('\n'));
  }
  fit();
}

function base64(bytes) {
  let text = '';
  for (let k = 0; k < bytes.length; k += 0x8000) text += String.fromCharCode(...bytes.subarray(k, k + 0x8000));
  return btoa(text);
}

async function placeFile(input) {
  const file = input.files[0];
  input.value = '';
  if (!file) return;
  const what = `place ${file.name}`;
  if (tooLarge(file, Math.ceil(file.size / 3) * 4 + 1024, what)) return;
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    refused(what, `the file cannot be read (${e.message})`);
    return;
  }
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 8 || signature.some((b, k) => bytes[k] !== b)) {
    refused(what, `${file.name} is not a PNG image`);
    return;
  }
  change(what, '/api/place', {name: file.name, base64: base64(bytes)});
}

// The downloads are named after the open file (the server names them too).
function nameDownloads(name) {
  const base = name.replace(/\.mkd\.json$|\.json$|\.svg$/i, '');
  $('download-document').download = `${base}.mkd.json`;
  $('download-svg').download = `${base}.svg`;
  $('download-png').download = `${base}.png`;
  $('download-pdf').download = `${base}.pdf`;
  const width = Math.min(4096, Math.max(800, Math.round(stageSize().width * 2)));
  $('download-png').href = `/api/download/png?width=${width}`;
}

function save() {
  if (!page.state || !page.state.canSave) {
    refused('save', 'no file to save to: mkhost serve was started without one (use Download)');
    return;
  }
  change('save', '/api/save', {}, {
    onRefusal: (e) => {
      if (!(e.status === 409 && e.answer && e.answer.conflict)) return undefined;
      $('conflict-dialog').showModal();
      status('the file changed on disk: Save asks before overwriting it');
      return null;
    },
  });
}

// --- colour ---------------------------------------------------------------------------

// The colour control follows the selected nodes and vertices: their colour
// when they share one, "mixed" otherwise.
function sceneChanged() {
  const found = selectedColors(page.scene);
  const input = $('color-input'), hex = $('color-hex'), info = $('color-info');
  input.disabled = hex.disabled = found.length === 0;
  input.classList.remove('mixed');
  if (!found.length) {
    info.textContent = 'Select nodes to colour them.';
    return;
  }
  const same = found.every((c) => JSON.stringify(c) === JSON.stringify(found[0]));
  const kinds = [...new Set(found.map(colorKind))];
  input.value = rgbToHex(colorAsRgb(found[0]));
  if (document.activeElement !== hex) hex.value = same ? input.value : '';
  if (same) {
    info.textContent = `${found.length} point${found.length > 1 ? 's' : ''}: ${describeColor(found[0])}`;
  } else {
    input.classList.add('mixed');
    const distinct = new Set(found.map((c) => JSON.stringify(c))).size;
    info.textContent = `${found.length} points, mixed: ${distinct} colours (${kinds.join(', ')})`;
  }
  info.title = 'A new colour keeps each point\'s kind: grey, RGB or CMYK';
}

function applyColor(rgb) {
  if (!rgb) return;
  if (!selectedColors(page.scene).length) {
    refused('colour', 'select nodes or vertices first');
    return;
  }
  change(`colour ${rgbToHex(rgb)}`, '/api/color', {color: {rgb}});
}

function setEyedropper(on) {
  editing.eyedropper = on;
  $('eyedropper').classList.toggle('on', on);
  $('stage').classList.toggle('eyedropper', on);
  status(on ? 'Eyedropper: click the picture to take its colour (Escape stops)' : 'Eyedropper off');
}

function pickColorAt(s) {
  const rgb = pixelAt(...s);
  setEyedropper(false);
  if (!rgb) {
    refused('eyedropper', 'nothing is drawn there');
    return;
  }
  $('color-input').value = rgbToHex(rgb);
  $('color-hex').value = rgbToHex(rgb);
  if (selectedColors(page.scene).length) applyColor(rgb);
  else status(`picked ${rgbToHex(rgb)}: select nodes to give it to them`);
}

function toggleHelp() {
  const help = $('keys-panel');
  help.hidden = !help.hidden;
  $('help-button').classList.toggle('on', !help.hidden);
}
