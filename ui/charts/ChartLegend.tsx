import { type LineBand, type LineMarkers, type LineSeries, markerCount } from './lineChartModel';

interface ChartLegendProps {
  series: readonly LineSeries[];
  band?: LineBand;
  markers?: LineMarkers;
  markerRuns: number;
}

export function ChartLegend({ series, band, markers, markerRuns }: ChartLegendProps) {
  const anyMarked = Boolean(markers && markerRuns > 0);
  if (series.length <= 1 && !band && !markers) return null;
  const segments = markers?.style === 'segments';
  return (
    <ul className="legend">
      {series.length > 1 &&
        series.map((s) => (
          <li key={s.id}>
            <span className="key-line" style={{ background: s.color }} /> {s.label}
          </li>
        ))}
      {band && (
        <li>
          <span className="key-band" /> {band.label}
        </li>
      )}
      {markers && anyMarked && (
        <li>
          <span className={segments ? 'key-line key-thick' : 'key-dot'} style={{ background: markers.color }} /> {markers.label}{' '}
          {markerCount(markerRuns, segments)}
        </li>
      )}
    </ul>
  );
}
