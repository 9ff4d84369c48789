// Writes the schematic wilaya outlines of the map view: the national outline
// of Natural Earth (through world-atlas) cut into one Voronoi cell per wilaya
// seat. Run by hand (npm run generate); the output is committed.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { feature } from "topojson-client";
import { Delaunay } from "d3-delaunay";
import polygonClipping from "polygon-clipping";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const output = process.argv[2] ?? path.join(root, "selvo_deroruda/assets/maps/dz.json");
const namesTable = path.join(root, "selvo_deroruda/i18n/tables/state.tsv");

// Seat of each wilaya, code order: [longitude, latitude].
const seats = [
  [-0.294, 27.874], [1.334, 36.165], [2.865, 33.8], [7.113, 35.877], [6.174, 35.556],
  [5.056, 36.72], [5.728, 34.851], [-2.217, 31.617], [2.828, 36.47], [3.902, 36.375],
  [5.523, 22.785], [8.124, 35.404], [-1.315, 34.878], [1.317, 35.371], [4.046, 36.712],
  [3.059, 36.72], [3.263, 34.673], [5.766, 36.79], [5.414, 36.19], [0.151, 34.83],
  [6.907, 36.84], [-0.631, 35.19], [7.74, 36.87], [7.426, 36.462], [6.615, 36.365],
  [2.754, 36.264], [0.089, 35.931], [4.542, 35.706], [0.14, 35.397], [5.325, 31.949],
  [-0.633, 35.68], [1.017, 33.683], [8.467, 26.483], [4.761, 36.073], [3.477, 36.74],
  [8.314, 36.767], [-8.147, 27.674], [1.811, 35.607], [6.867, 33.368], [7.143, 35.436],
  [7.951, 36.286], [2.447, 36.57], [6.264, 36.45], [1.968, 36.264], [-0.317, 33.267],
  [-1.14, 35.297], [3.674, 32.49], [0.556, 35.737], [0.241, 29.263], [0.955, 21.328],
  [5.067, 34.417], [-2.167, 30.133], [2.483, 27.197], [5.767, 19.567], [6.058, 33.105],
  [9.485, 24.555], [5.917, 33.95], [2.883, 30.583],
];

function stateNames() {
  const row = fs.readFileSync(namesTable, "utf8").split("\n")
    .map((line) => line.split("\t"))
    .find((cells) => cells[0] === "state" && cells[1] === "names");
  if (!row) throw new Error("state names row not found in " + namesTable);
  const [en, fr, ar] = [row[4], row[5], row[6]].map((cell) => cell.trim().split("|"));
  for (const list of [en, fr, ar])
    if (list.length !== seats.length) throw new Error("expected 58 names, found " + list.length);
  return { en, fr, ar };
}

function outline() {
  const atlas = path.join(here, "node_modules/world-atlas/countries-10m.json");
  const topology = JSON.parse(fs.readFileSync(atlas, "utf8"));
  const countries = feature(topology, topology.objects.countries);
  const algeria = countries.features.find((f) => f.id === "012");
  if (!algeria) throw new Error("no country with id 012");
  const g = algeria.geometry;
  return g.type === "Polygon" ? [g.coordinates] : g.coordinates;
}

const round = (value) => Math.round(value * 1000) / 1000;

// Rounds a ring and drops repeated points; null when fewer than four remain.
function roundRing(ring) {
  const out = [];
  for (const [x, y] of ring) {
    const p = [round(x), round(y)];
    const last = out[out.length - 1];
    if (!last || last[0] !== p[0] || last[1] !== p[1]) out.push(p);
  }
  const first = out[0];
  const last = out[out.length - 1];
  if (first && (first[0] !== last[0] || first[1] !== last[1])) out.push([first[0], first[1]]);
  return out.length >= 4 ? out : null;
}

function inRing(point, ring) {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const [xi, yi] = ring[i];
    const [xj, yj] = ring[j];
    if ((yi > point[1]) !== (yj > point[1]) && point[0] < ((xj - xi) * (point[1] - yi)) / (yj - yi) + xi)
      inside = !inside;
  }
  return inside;
}

const inPolygons = (point, polygons) =>
  polygons.some((rings) => rings.reduce((inside, ring) => inside !== inRing(point, ring), false));

function main() {
  const names = stateNames();
  const country = outline();
  let [minX, minY, maxX, maxY] = [Infinity, Infinity, -Infinity, -Infinity];
  for (const rings of country)
    for (const [x, y] of rings[0]) {
      minX = Math.min(minX, x); maxX = Math.max(maxX, x);
      minY = Math.min(minY, y); maxY = Math.max(maxY, y);
    }
  const voronoi = Delaunay.from(seats).voronoi([minX - 1, minY - 1, maxX + 1, maxY + 1]);
  const features = seats.map((seat, index) => {
    const cell = voronoi.cellPolygon(index);
    const clipped = polygonClipping.intersection([cell], country);
    const polygons = clipped
      .map((rings) => rings.map(roundRing).filter((ring) => ring !== null))
      .filter((rings) => rings.length > 0);
    if (!inPolygons(seat, polygons)) throw new Error(`seat of wilaya ${index + 1} lies outside its cell`);
    const code = String(index + 1).padStart(2, "0");
    const geometry = polygons.length === 1
      ? { type: "Polygon", coordinates: polygons[0] }
      : { type: "MultiPolygon", coordinates: polygons };
    return {
      type: "Feature",
      id: "DZ-" + code,
      properties: {
        ref: code,
        "ISO3166-2": "DZ-" + code,
        admin_level: "4",
        boundary: "administrative",
        name: names.ar[index],
        "name:ar": names.ar[index],
        "name:en": names.en[index],
        "name:fr": names.fr[index],
      },
      geometry,
    };
  });
  const text = JSON.stringify({ type: "FeatureCollection", features }) + "\n";
  fs.mkdirSync(path.dirname(output), { recursive: true });
  fs.writeFileSync(output, text);
  console.log(`wrote ${features.length} wilayas, ${text.length} bytes to ${output}`);
}

main();
