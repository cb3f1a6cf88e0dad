/**
 * SVG path texts of chart lines and bands. A missing or non-finite value breaks the line, so a gap in
 * the data is a gap on screen and no NaN reaches an attribute.
 *
 * @example
 *   linePath([1, null, 3, 4], (i) => i * 10, (v) => v) === 'M0.0,1.0M20.0,3.0L30.0,4.0'
 */
import type { ChartValue } from './periods';

export type IndexToX = (index: number) => number;
export type ValueToY = (value: number) => number;

const coordinate = (n: number) => (Math.round(n * 10) / 10).toFixed(1);
const point = (x: number, y: number) => `${coordinate(x)},${coordinate(y)}`;

/**
 * `indices` draws only those points (oldest first), for a line thinned to the pixels it has; the
 * breaks still follow the missing values among them.
 */
export function linePath(values: readonly ChartValue[], x: IndexToX, y: ValueToY, indices?: readonly number[]): string {
  let path = '';
  let drawing = false;
  const visit = (i: number) => {
    const value = values[i];
    const px = value === null || value === undefined || !Number.isFinite(value) ? NaN : x(i);
    const py = Number.isFinite(px) ? y(value as number) : NaN;
    if (!Number.isFinite(px) || !Number.isFinite(py)) {
      drawing = false;
      return;
    }
    path += `${drawing ? 'L' : 'M'}${point(px, py)}`;
    drawing = true;
  };
  if (indices) indices.forEach(visit);
  else for (let i = 0; i < values.length; i += 1) visit(i);
  return path;
}

export interface Band {
  lower: readonly ChartValue[];
  upper: readonly ChartValue[];
}

const present = (value: ChartValue | undefined): value is number => value !== null && value !== undefined && Number.isFinite(value);

/**
 * One closed path per run of at least two consecutive points with both bounds: along the top, back along
 * the bottom. `indices` draws only those points (oldest first), as for a line thinned to its pixels.
 */
export function bandPath(band: Band, x: IndexToX, y: ValueToY, indices?: readonly number[]): string[] {
  const paths: string[] = [];
  let run: number[] = [];
  const close = () => {
    if (run.length >= 2) {
      const top = run.map((i) => point(x(i), y(band.upper[i] as number)));
      const bottom = [...run].reverse().map((i) => point(x(i), y(band.lower[i] as number)));
      paths.push(`M${top.join('L')}L${bottom.join('L')}Z`);
    }
    run = [];
  };
  const n = Math.max(band.lower.length, band.upper.length);
  for (const i of indices ?? Array.from({ length: n }, (_, k) => k)) {
    if (present(band.lower[i]) && present(band.upper[i])) run.push(i);
    else close();
  }
  close();
  return paths;
}

/** The area between a line and the level y0, one closed path per unbroken piece of the line. */
export function areaToLevelPaths(values: readonly ChartValue[], x: IndexToX, y: ValueToY, y0: number, indices?: readonly number[]): string[] {
  const order = indices ?? values.map((_, i) => i);
  const paths: string[] = [];
  let run: number[] = [];
  const close = () => {
    if (run.length >= 1) {
      const line = run.map((i) => point(x(i), y(values[i] as number)));
      const first = x(run[0]);
      const last = x(run[run.length - 1]);
      paths.push(`M${point(first, y0)}L${line.join('L')}L${point(last, y0)}Z`);
    }
    run = [];
  };
  for (const i of order) {
    if (present(values[i])) run.push(i);
    else close();
  }
  close();
  return paths;
}

/** The indices of `keep` that lie within from..to, with from and to themselves. */
export function indicesWithin(keep: readonly number[], from: number, to: number): number[] {
  return [from, ...keep.filter((i) => i > from && i < to), ...(to > from ? [to] : [])];
}

/** Indices that keep at most one point per pixel column, first and last always kept. */
export function pixelIndices(count: number, pixels: number): number[] {
  const columns = Math.max(1, Math.floor(pixels));
  if (count <= columns + 1) return Array.from({ length: count }, (_, i) => i);
  const indices: number[] = [];
  for (let column = 0; column <= columns; column += 1) {
    const index = Math.round((column * (count - 1)) / columns);
    if (indices[indices.length - 1] !== index) indices.push(index);
  }
  return indices;
}
