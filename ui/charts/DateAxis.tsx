import { type DateLabels, labelsApart } from './lineGeometry';

/** The shaded year bands or dates under a chart's plot. */
export function DateAxis({ labels, top, bottom }: { labels: DateLabels; top: number; bottom: number }) {
  const textY = bottom + 16;
  if (labels.kind === 'dates') {
    return (
      <>
        {labelsApart(labels.labels).map((label) => (
          <text key={`${label.x}`} className="tick-label date-label" x={label.x} y={textY} textAnchor="middle">
            {label.text}
          </text>
        ))}
      </>
    );
  }
  return (
    <>
      {labels.bands.map((band) =>
        band.shade ? <rect key={`shade-${band.year}`} className="year-band" x={band.shade.x} y={top} width={band.shade.width} height={Math.max(0, bottom - top)} /> : null,
      )}
      {labels.bands.map((band) => (
        <text key={band.year} className="tick-label date-label" x={band.labelX} y={textY} textAnchor="middle">
          {band.year}
        </text>
      ))}
    </>
  );
}
