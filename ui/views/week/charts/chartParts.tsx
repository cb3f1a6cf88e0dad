import type { TooltipAnchor } from '../../../charts/tooltipPlacement';
import { useTooltipLeft } from '../../../charts/useTooltipLeft';
import type { Readout } from '../../../engine/runAnalysis/runChartGeometry';

/** The small key beside a series name in a chart's subtitle. */
export function Swatch({ color }: { color: string }) {
  return <span className="swatch" aria-hidden="true" style={{ background: color }} />;
}

const readoutGap = 12;

/** The box beside the hovered point or segment, inside the plot. */
export function ChartReadout({ readout, anchor, plotWidth }: { readout: Readout; anchor: TooltipAnchor; plotWidth: number }) {
  const { box, left } = useTooltipLeft(anchor, plotWidth, readoutGap);
  return (
    <div ref={box} className="tooltip" style={{ left }}>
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
