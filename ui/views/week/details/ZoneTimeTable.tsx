import type { ZoneTimeRow } from './activityAnalysis';
import { formatDecimals } from '../../../engine/numbers/shown';

export interface ZoneTimeTableProps {
  rows: readonly ZoneTimeRow[];
  withPlanned: boolean;
  vdot: number;
}

/** How long the run spent at each training pace, beside the plan's time when there is one. */
export function ZoneTimeTable({ rows, withPlanned, vdot }: ZoneTimeTableProps) {
  return (
    <section>
      <div className="section-title">Time per pace zone</div>
      <table className="data">
        <thead>
          <tr>
            <th>Zone</th>
            {withPlanned && <th>Planned</th>}
            <th>Done</th>
            <th>Share</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.zone}>
              <td>{row.zone}</td>
              {withPlanned && <td className="num">{row.planned}</td>}
              <td className="num">{row.done}</td>
              <td className="num">{row.share}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <p className="small muted">
        Pace zones from VDOT {formatDecimals(vdot, 1)}, split halfway between neighbouring zones; stops and walking left out.
      </p>
    </section>
  );
}
