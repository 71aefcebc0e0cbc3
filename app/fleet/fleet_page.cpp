/*
 * Builds the whole fleet page as one string: fixed markup with empty elements, the style sheet,
 * the input as a JSON block, and a script that fills the elements when a browser loads the page.
 * Nothing is drawn in C++; fleetPage only decides which headings and containers exist. Element
 * ids, class names and JSON keys tie the markup, kStyle and kScript together, so a renamed one has
 * to change in each place that uses it. Whether B's summary is null selects the one-sided or
 * two-sided layout, here and again in the script.
 */
#include "app/fleet/fleet_page.h"

namespace {

// The page's drawing; kept plain so that any browser draws it from the file alone.
constexpr const char* kScript = R"JS(
const data = JSON.parse(document.getElementById('fleet-data').textContent);
const svgNs = 'http://www.w3.org/2000/svg';
function el(name, attrs, parent, text) {
  const e = document.createElementNS(svgNs, name);
  for (const k in attrs) e.setAttribute(k, attrs[k]);
  if (text !== undefined) e.textContent = text;
  if (parent) parent.appendChild(e);
  return e;
}
function html(name, attrs, parent, text) {
  const e = document.createElement(name);
  for (const k in attrs) e.setAttribute(k, attrs[k]);
  if (text !== undefined) e.textContent = text;
  if (parent) parent.appendChild(e);
  return e;
}
function fmt(v) { return typeof v === 'number' ? (Math.round(v * 10000) / 10000).toString() : String(v); }

function figureRows(o) {
  const rv = o.rewarded_videos;
  return [['sessions', o.sessions], ['completed', o.sessions_completed], ['offline', o.sessions_offline],
    ['seconds of play per session', o.play_s_per_session], ['moments per session', o.moments_per_session], ['fill rate', o.fill_rate], ['house-ad share', o.house_ad_share],
    ['moments with nothing', o.nothing_share], ['seconds the player could not act', o.could_not_act_s_per_session.total],
    ['rewarded videos asked for: offered / tapped / watched / credited', rv.offered + ' / ' + rv.tapped + ' / ' + rv.watched + ' / ' + rv.credited],
    ['rewarded videos nobody asked for: shown / watched / credited', rv.unasked_shown + ' / ' + rv.unasked_watched + ' / ' + rv.unasked_credited],
    ['sessions with invariant violations', o.sessions_with_violations]];
}

function drawFigures() {
  const box = document.getElementById('figures');
  if (!data.summary) { box.textContent = 'No summary in this page.'; return; }
  const sides = data.summaryB ? [['A', data.summary], ['B', data.summaryB]] : [['', data.summary]];
  const t = html('table', {id: 'figures-table'}, box);
  if (data.summaryB) { const head = html('tr', {}, t); html('th', {}, head, ''); for (const [n] of sides) html('th', {}, head, n); }
  const rows = sides.map(([, s]) => figureRows(s.overall));
  rows[0].forEach(([k], i) => {
    const tr = html('tr', {}, t); html('th', {}, tr, k);
    for (const r of rows) html('td', {}, tr, fmt(r[i][1]));
  });
  const imp = html('table', {id: 'impressions-table'}, box);
  const head = html('tr', {}, imp); html('th', {}, head, 'impressions per session');
  for (const [n] of sides) html('th', {}, head, n || 'overall');
  const kinds = new Set(); for (const [, s] of sides) for (const k in s.overall.impressions_per_session) kinds.add(k);
  for (const k of [...kinds].sort()) {
    const tr = html('tr', {}, imp); html('td', {}, tr, k);
    for (const [, s] of sides) html('td', {}, tr, fmt(s.overall.impressions_per_session[k] || 0));
  }
}

// Names as a person reads them: "impressions_per_session" -> "impressions per session".
function readable(name) { return name.replace(/_s_per_session/g, ' seconds per session').replace(/_/g, ' '); }

function sidesOf() { return data.summaryB ? [['A', data.summary], ['B', data.summaryB]] : [['', data.summary]]; }

function drawMoments() {
  const box = document.getElementById('moments');
  if (!data.summary) return;
  const sides = sidesOf();
  const columns = ['moments_per_session', 'fill_rate', 'house_ad_share', 'nothing_share', 'full_screen_s_per_session', 'rewarded_completed_per_session'];
  const t = html('table', {id: 'moments-table'}, box);
  const head = html('tr', {}, t);
  html('th', {}, head, 'moment');
  for (const c of columns) for (const [n] of sides) html('th', {}, head, readable(c) + (n ? ' (' + n + ')' : ''));
  const names = new Set(); for (const [, s] of sides) for (const k in s.moments) names.add(k);
  for (const name of [...names].sort()) {
    const tr = html('tr', {}, t); html('td', {}, tr, name);
    for (const c of columns) for (const [, s] of sides) html('td', {}, tr, s.moments[name] ? fmt(s.moments[name][c]) : '');
  }
}

function drawNothing() {
  const box = document.getElementById('nothing');
  if (!data.summary) return;
  for (const [n, s] of sidesOf()) {
    if (n) html('h3', {}, box, n);
    const t = html('table', {class: 'nothing-table'}, box);
    const head = html('tr', {}, t);
    for (const h of ['moment', 'moments', 'why nothing was shown']) html('th', {}, head, h);
    for (const name of Object.keys(s.moments).sort())
      for (const r of s.moments[name].nothing_why || []) {
        const tr = html('tr', {}, t); html('td', {}, tr, name); html('td', {}, tr, fmt(r.moments)); html('td', {}, tr, r.reason);
      }
  }
}

function drawFindings() {
  const box = document.getElementById('findings');
  if (!data.summary) return;
  for (const [n, s] of sidesOf()) {
    const found = (s.violations || []).map(f => [f.session, f.seed, 'violation: ' + f.violation, f.reproduce])
      .concat((s.incomplete || []).map(f => [f.session, f.seed, 'did not finish: ' + f.stopped, f.reproduce]));
    html('p', {}, box, (n ? n + ': ' : '') + (found.length ? found.length + ' (commands run in the run\'s folder)' : 'none: every session finished and kept every invariant.'));
    if (!found.length) continue;
    const t = html('table', {class: 'findings-table'}, box);
    const head = html('tr', {}, t);
    for (const h of ['session', 'seed', 'what', 'reproduce']) html('th', {}, head, h);
    for (const f of found.slice(0, 100)) {
      const tr = html('tr', {}, t);
      for (const v of f.slice(0, 3)) html('td', {}, tr, fmt(v));
      html('code', {}, html('td', {}, tr), f[3]);
    }
  }
}

function laneOf(surface) {
  if (surface.network !== 'house') return surface.network;
  return surface.surface === 'native panel' ? 'native panel (house content)' : surface.surface;
}

function drawTimeline(box, records) {
  if (!records.length) { box.textContent = 'No session timeline in this page.'; return; }
  const lanes = ['AdMob', 'Audience Network', 'Unity Ads'];
  const marks = [];
  let end = 1;
  for (const r of records) {
    const closed = r.closed && typeof r.closed.sim_time === 'number' ? r.closed.sim_time : null;
    end = Math.max(end, r.sim_time, closed || 0);
    if (!r.shown || !r.shown.length) { marks.push({lane: 'nothing shown', from: r.sim_time, to: null, r}); continue; }
    for (const s of r.shown) {
      const lane = laneOf(s);
      if (!lanes.includes(lane)) lanes.push(lane);
      marks.push({lane, from: s.at, to: closed, r});
    }
  }
  lanes.push('nothing shown');
  const left = 210, width = data.timelineB.length ? 760 : 1100, laneH = 34, top = 24;
  const scale = (width - left - 20) / end;
  const svg = el('svg', {class: 'timeline-svg', width: data.timelineB.length ? '100%' : width, height: top + lanes.length * laneH + 30,
                         viewBox: '0 0 ' + width + ' ' + (top + lanes.length * laneH + 30)}, box);
  const step = end > 600 ? 120 : end > 200 ? 60 : 30;
  for (let t = 0; t <= end; t += step) {
    const x = left + t * scale;
    el('line', {x1: x, x2: x, y1: top - 6, y2: top + lanes.length * laneH, class: 'tick'}, svg);
    el('text', {x, y: top - 10, class: 'tick-label'}, svg, t + ' s');
  }
  const groups = {};
  lanes.forEach((name, i) => {
    const g = el('g', {class: 'lane', 'data-lane': name}, svg);
    el('rect', {x: 0, y: top + i * laneH, width, height: laneH, class: i % 2 ? 'lane-bg odd' : 'lane-bg'}, g);
    el('text', {x: 8, y: top + i * laneH + laneH / 2 + 5, class: 'lane-label'}, g, name);
    groups[name] = {g, y: top + i * laneH};
  });
  const pre = document.getElementById('record');
  for (const m of marks) {
    const lane = groups[m.lane];
    const x = left + m.from * scale;
    const w = m.to === null ? 4 : Math.max(4, (m.to - m.from) * scale);
    // Full-screen surfaces in a lane's upper half, banners and panels in its lower half.
    const kind = m.lane === 'nothing shown' ? 'nothing' : m.r.shown.some(s => s.full_screen) ? 'full' : 'part';
    const y = kind === 'part' ? lane.y + laneH / 2 : lane.y + 4, h = kind === 'nothing' ? laneH - 8 : laneH / 2 - 4;
    const rect = el('rect', {x, y, width: w, height: h, rx: 2, class: 'moment ' + kind, 'data-id': m.r.id}, lane.g);
    el('title', {}, rect, m.r.moment + ' [' + m.r.ad_type + '] at ' + m.r.sim_time + ' s: ' + m.r.outcome);
    rect.addEventListener('mouseenter', () => { pre.textContent = JSON.stringify(m.r, null, 1); });
  }
}

function drawComparison() {
  const box = document.getElementById('comparison');
  const c = data.comparison;
  if (!c) { box.textContent = 'No A/B comparison in this page.'; return; }
  const side = s => 'documents ' + s.config.docs + (Object.keys(s.config.doc || {}).length
      ? ', with ' + Object.entries(s.config.doc).map(([k, v]) => k + '=' + v).join(', ') : '') + ' (' + s.sessions + ' sessions)';
  const same = JSON.stringify([c.a.config.fill_model, c.a.config.player_model]) === JSON.stringify([c.b.config.fill_model, c.b.config.player_model]);
  html('p', {}, box, 'A: ' + side(c.a));
  html('p', {}, box, 'B: ' + side(c.b));
  html('p', {}, box, same ? 'Both with the same fill and player models and seeds.' : 'The fill or player models differ: ' +
       JSON.stringify({a: [c.a.config.fill_model, c.a.config.player_model], b: [c.b.config.fill_model, c.b.config.player_model]}));
  html('p', {}, box, c.changed + ' figures changed: their 95% interval of B - A leaves out zero (' + c.interval +
       '; bold in the chart, highlighted in the table).');
  // The chart: B - A of the overall figures with their intervals, one shared axis per kind of
  // figure, so that a small change looks small next to a large one of the same kind.
  const kindOf = f => /revenue_usd_per_1000/.test(f) ? 'US dollars per 1000 sessions' : /revenue_usd/.test(f) ? 'US dollars per session'
      : /(_rate|_share)$/.test(f) ? 'shares (0 to 1)' : /_s_per_session/.test(f) ? 'seconds per session' : 'counts per session';
  const shown = c.rows.filter(r => r.figure.startsWith('overall / ') && r.figure.split(' / ').length <= 3 && (r.a || r.b));
  const kinds = {};
  for (const r of shown) (kinds[kindOf(r.figure)] = kinds[kindOf(r.figure)] || []).push(r);
  const rowH = 22, left = 430, width = 1100, half = (width - left - 230) / 2, mid = left + half;
  for (const kind in kinds) {
    const rows = kinds[kind];
    const reach = Math.max(1e-9, ...rows.map(r => Math.max(Math.abs(r.diff), ...(r.ci95 ? r.ci95.map(Math.abs) : []))));
    const x = v => mid + v / reach * half;
    html('h3', {}, box, 'B - A, ' + kind);
    const svg = el('svg', {class: 'ab-chart', width, height: rows.length * rowH + 30, viewBox: '0 0 ' + width + ' ' + (rows.length * rowH + 30)}, box);
    el('line', {x1: mid, x2: mid, y1: 4, y2: rows.length * rowH + 10, class: 'zero'}, svg);
    el('text', {x: mid, y: rows.length * rowH + 26, class: 'tick-label'}, svg, '0');
    el('text', {x: mid - half, y: rows.length * rowH + 26, class: 'tick-label'}, svg, fmt(-reach));
    el('text', {x: mid + half, y: rows.length * rowH + 26, class: 'tick-label'}, svg, '+' + fmt(reach));
    rows.forEach((r, i) => {
      const y = 10 + i * rowH;
      const g = el('g', {class: 'bar-row' + (r.changed ? ' changed' : '')}, svg);
      el('text', {x: left - 8, y: y + 5, class: 'bar-label'}, g, readable(r.figure.substring(10)));
      if (r.ci95) el('line', {x1: x(r.ci95[0]), x2: x(r.ci95[1]), y1: y, y2: y, class: 'interval'}, g);
      el('circle', {cx: x(r.diff), cy: y, r: 4, class: r.diff > 0 ? 'diff up' : r.diff < 0 ? 'diff down' : 'diff'}, g);
      el('text', {x: mid + half + 8, y: y + 4, class: 'bar-value'}, g, (r.diff > 0 ? '+' : '') + fmt(r.diff) +
         (r.ci95 ? '  [' + fmt(r.ci95[0]) + ', ' + fmt(r.ci95[1]) + ']' : ''));
    });
  }
  const t = html('table', {id: 'ab-table'}, box);
  const head = html('tr', {}, t);
  for (const h of ['figure', 'A', 'B', 'B - A', '95% interval']) html('th', {}, head, h);
  for (const r of c.rows) {
    const tr = html('tr', {class: r.changed ? 'changed' : ''}, t);
    html('td', {}, tr, r.figure); html('td', {}, tr, fmt(r.a)); html('td', {}, tr, fmt(r.b));
    html('td', {}, tr, (r.diff > 0 ? '+' : '') + fmt(r.diff));
    html('td', {}, tr, r.ci95 ? '[' + fmt(r.ci95[0]) + ', ' + fmt(r.ci95[1]) + ']' : '');
  }
}

drawFigures();
drawMoments();
drawNothing();
drawFindings();
drawTimeline(document.getElementById('timeline'), data.timeline || []);
if (data.timelineB.length) drawTimeline(document.getElementById('timeline-b'), data.timelineB);
drawComparison();
document.body.setAttribute('data-drawn', 'yes');
)JS";

// The classes here are the ones the script puts on what it draws. A moment's colour comes from
// "full", "part" or "nothing" and must agree with the legend sentence in fleetPage, which names
// red, blue and grey. SVG shapes take fill and stroke, not background and border. Bar labels are
// anchored at their end because the script places them just left of the chart. In #timelines,
// min-width: 0 lets both columns shrink to equal halves instead of being held open by their
// contents, and pre-wrap keeps the indentation of the hovered record.
constexpr const char* kStyle = R"CSS(
body { font: 14px sans-serif; margin: 16px; color: #222; }
h1 { font-size: 20px; } h2 { font-size: 16px; margin-top: 24px; }
#figures { display: flex; gap: 24px; align-items: flex-start; }
table { border-collapse: collapse; margin: 8px 0; } td, th { border: 1px solid #ccc; padding: 2px 8px; text-align: left; }
tr.changed td { background: #fff1c2; font-weight: bold; }
.lane-bg { fill: #fafafa; } .lane-bg.odd { fill: #f0f0f0; } .lane-label { font-size: 13px; }
.tick { stroke: #ddd; } .tick-label { font-size: 11px; fill: #666; text-anchor: middle; }
.moment.full { fill: #d9534f; } .moment.part { fill: #5b9bd5; opacity: 0.8; } .moment.nothing { fill: #999; }
.legend { font-size: 12px; color: #555; }
.moment:hover { stroke: #000; stroke-width: 2; }
.bar-a { fill: #5b9bd5; } .bar-b { fill: #ed7d31; } .bar-label { font-size: 12px; text-anchor: end; }
.bar-row.changed .bar-label, .bar-row.changed .bar-value { font-weight: bold; } .bar-value { font-size: 11px; }
.zero { stroke: #888; } .interval { stroke: #555; stroke-width: 2; } .diff { fill: #999; } .diff.up { fill: #2e8b57; } .diff.down { fill: #c0392b; }
#timelines { display: flex; gap: 16px; } #timelines > div { flex: 1; min-width: 0; } h3 { font-size: 14px; margin: 12px 0 0; }
.findings-table code { font-size: 11px; } .nothing-table td:nth-child(3) { font-size: 12px; }
#record { background: #f6f6f6; padding: 8px; max-height: 260px; overflow: auto; font-size: 12px; white-space: pre-wrap; }
)CSS";

// JSON inside a script element must not close it.
std::string scriptSafe(std::string json) {
    // A "</" can occur only inside a JSON string, where "\/" is a valid escape for "/", so
    // "</script>" becomes "<\/script>" in the page and JSON.parse still returns the original text.
    // The search resumes two characters on, at the slash of the new three-character sequence, so a
    // replacement is not found again and the loop ends.
    for (std::size_t at = json.find("</"); at != std::string::npos; at = json.find("</", at + 2)) json.replace(at, 2, "<\\/");
    return json;
}

// Makes text fit for the content of an element. Quotes are left as they are, so the result must
// not be used inside an attribute value.
std::string escaped(const std::string& text) {
    std::string out;
    // Each input character is looked at once, so the ampersand of a replacement is not escaped
    // again: "a<b & c" gives "a&lt;b &amp; c". The bytes of a multi-byte UTF-8 character match
    // none of the three cases and pass through unchanged.
    for (char c : text) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

}  // namespace

// Returns the page's text and leaves writing it to the caller. Every field of the input may stay
// at its default: with null JSON and empty vectors the script puts messages such as "No summary in
// this page." in place of the drawings. The sections are appended strictly in page order, and the
// script has to stay last because it looks up the elements before it.
std::string fleetPage(const FleetPageInput& in) {
    // These keys are what the script reads. Each inner list starts with a string, which makes the
    // JSON library build an object and not an array of arrays. A null summary stays null, which
    // the script tests for, while an empty vector becomes [], so that the script can ask
    // data.timelineB for its length without checking first.
    const nlohmann::json data = {{"summary", in.summary},
                                 {"summaryB", in.summaryB},
                                 {"comparison", in.comparison},
                                 {"timeline", in.timeline},
                                 {"session", in.sessionName},
                                 {"timelineB", in.timelineB}};
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Fleet run</title><style>";
    // Goes in unescaped, so the style text must never contain a closing style tag.
    page += kStyle;
    // The script makes the same choice from data.summaryB. Fill timelineB only together with
    // summaryB: the element "timeline-b" exists only when this is true, while the script narrows
    // the first timeline whenever timelineB has records.
    const bool ab = !in.summaryB.is_null();
    // The std::string around the choice is needed because two C string pointers cannot be added
    // with +.
    page += "</style></head><body>\n<h1>Fleet run</h1>\n<h2>Figures" + std::string(ab ? " of A and B" : "") +
            "</h2><div id=\"figures\"></div>\n";
    // The id is inserted as it stands, since the calls below pass literals; the name comes from
    // the input and is escaped. An empty name still gets a heading, "no session", above the
    // script's own message.
    auto timeline = [&](const std::string& id, const std::string& name) {
        return "<div><h3>" + escaped(name.empty() ? "no session" : name) + "</h3><div id=\"" + id + "\"></div></div>";
    };
    // Without a summary the script leaves these three containers empty under their headings. The
    // findings text gives the full count but the table stops at 100 rows: with 250 findings it
    // says 250 and lists the first 100.
    page += "<h2>Moments</h2><div id=\"moments\"></div>\n<h2>Why nothing was shown</h2><div id=\"nothing\"></div>\n"
            "<h2>Invariant violations and sessions that did not finish</h2><div id=\"findings\"></div>\n";
    // A lone timeline is 1100 units wide, with 210 for lane labels and 20 for a right margin. If
    // the last time is 300 s, the scale is (1100 - 210 - 20) / 300 = 2.9 units a second, ticks
    // come every 60 s, and a surface open from 100 s to 110 s starts at 500 and is 29 wide. Marks
    // are at least 4 wide so that short ones can still be hovered. Both timelines share the one
    // record element, which sits outside their row and keeps the last hovered moment.
    page += "<h2>Timeline" + std::string(ab ? "s" : "") +
            "</h2><p class=\"legend\">Red: full-screen (upper half of a lane); blue: banners and panels (lower half); grey: a moment that showed nothing.</p><div id=\"timelines\">" +
            timeline("timeline", in.sessionName) + (ab ? timeline("timeline-b", in.sessionNameB) : "") +
            "</div><pre id=\"record\">Hover a moment for its record.</pre>\n";
    // The chart takes the rows whose figure starts with "overall / ", has at most three parts and
    // is not zero on both sides; the table below it takes every row. Each kind of figure is scaled
    // by its largest absolute difference or interval end. With a reach of 2, a difference of 0.5
    // lies a quarter of the way from the zero line at 650 to the right edge at 870, so at 705.
    page += "<h2>A against B</h2><div id=\"comparison\"></div>\n";
    // The type application/json keeps the browser from running the block, which is then just text
    // for the script to parse. It has to come before the script, which reads it at once. With its
    // default settings dump() throws on a string that is not valid UTF-8, so such input gives an
    // exception and no page.
    page += "<script type=\"application/json\" id=\"fleet-data\">" + scriptSafe(data.dump()) + "</script>\n<script>";
    // Also inserted unescaped, so the script's source must not contain a closing script tag, not
    // even in a string or comment. Its last statement sets data-drawn on the body; an exception in
    // an earlier drawing step leaves that attribute unset, which tells a finished page from a
    // broken one.
    page += kScript;
    page += "</script></body></html>\n";
    return page;
}
