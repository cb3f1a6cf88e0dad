import type { Readout } from '../../../engine/runAnalysis/runChartGeometry';

/** The small key beside a series name in a chart's subtitle. */
export function Swatch({ color }: { color: string }) {
  return <span className="swatch" aria-hidden="true" style={{ background: color }} />;
}

/** The box beside the hovered point or segment. */
export function ChartReadout({ readout, left }: { readout: Readout; left: number }) {
  return (
    <div className="tooltip" style={{ left }}>
      <div className="tooltip-title">{readout.title}</div>
      {readout.rows.map((row) => (
        <div key={row.label} className={row.muted ? 'tooltip-row muted' : 'tooltip-row'}>
          <span>{row.label}</span>
          <span className="num">{row.value}</span>
        </div>
      ))}
    </div>
  );
}
