// AVI movies through libavformat, libavcodec and libswscale (see
// avi_movie.h).
#include "platform/avi_movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <memory>
#include <string>

// Encodes frames given as bottom-up BGR rows into an AVI file, with one AviMovie holding the state
// of each open movie. Opening sets up the container, encoder, frame and scaler, then the file and
// its header; later stages use what earlier ones prepared, and a failure frees what was made. A
// written frame is flipped and converted, sent to the encoder, and the packets that come out go to
// the file. Closing drains the encoder before writing the trailer and frees the record, so the
// pointer is dead afterwards.
struct AviMovie {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int32_t width = 0, height = 0;
  int32_t codec_kind = kAviMovieRawBgr;
  int64_t next_frame = 0;
  bool file_open = false;
  std::string path;
};

namespace {

void fail(const char** reason, const char* text) {
  if (reason) *reason = text;
}

// Frees everything FFmpeg holds for `movie`; the file is closed, not
// finished.
void free_avi_movie(AviMovie* movie) {
  // FFmpeg's free functions accept null, so a movie that was only partly opened can come here; the
  // AviMovie itself stays with its owner.
  sws_freeContext(movie->scaler);
  av_frame_free(&movie->frame);
  av_packet_free(&movie->packet);
  avcodec_free_context(&movie->codec);
  if (movie->format != nullptr && movie->file_open) avio_closep(&movie->format->pb);
  avformat_free_context(movie->format);
  movie->format = nullptr;
}

// MS Video 1 takes only sides that are multiples of 4.
const AVCodec* choose_encoder(int32_t width, int32_t height, int32_t* kind) {
  if (width % 4 == 0 && height % 4 == 0) {
    // The FFmpeg build may lack this encoder; raw video is then used for sizes such as 640 x 480
    // too, as it is for 642 x 480.
    if (const AVCodec* video1 = avcodec_find_encoder(AV_CODEC_ID_MSVIDEO1)) {
      *kind = kAviMovieVideo1;
      return video1;
    }
  }
  *kind = kAviMovieRawBgr;
  return avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
}

bool open_encoder(AviMovie* movie, int32_t frames_per_second, const char** reason) {
  const AVCodec* encoder = choose_encoder(movie->width, movie->height, &movie->codec_kind);
  if (encoder == nullptr) {
    fail(reason, "no video encoder");
    return false;
  }
  movie->codec = avcodec_alloc_context3(encoder);
  // The format context owns the stream and frees it.
  movie->stream = avformat_new_stream(movie->format, nullptr);
  if (movie->codec == nullptr || movie->stream == nullptr) {
    fail(reason, "no memory for the video stream");
    return false;
  }
  AVCodecContext* c = movie->codec;
  c->width = movie->width;
  c->height = movie->height;
  c->pix_fmt = movie->codec_kind == kAviMovieVideo1 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_BGR24;
  // One tick is one frame: at 25 frames per second, pts 50 lies at 2 s.
  c->time_base = AVRational{1, frames_per_second};
  c->framerate = AVRational{frames_per_second, 1};
  // Every frame a key frame: MS Video 1 starts a key frame once this many
  // frames passed since the last one.
  c->keyint_min = 0;
  c->gop_size = 1;
  if (movie->format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // The parameters are copied after opening because the encoder may fill in its header data only
  // then.
  if (avcodec_open2(c, encoder, nullptr) < 0 || avcodec_parameters_from_context(movie->stream->codecpar, c) < 0) {
    fail(reason, "the video encoder cannot be opened");
    return false;
  }
  movie->stream->time_base = c->time_base;
  movie->stream->avg_frame_rate = c->framerate;
  return true;
}

bool make_frame(AviMovie* movie, const char** reason) {
  movie->frame = av_frame_alloc();
  movie->packet = av_packet_alloc();
  if (movie->frame == nullptr || movie->packet == nullptr) {
    fail(reason, "no memory for the frames");
    return false;
  }
  movie->frame->format = movie->codec->pix_fmt;
  movie->frame->width = movie->width;
  movie->frame->height = movie->height;
  if (av_frame_get_buffer(movie->frame, 0) < 0) {
    fail(reason, "no memory for the frames");
    return false;
  }
  movie->scaler = sws_getContext(movie->width, movie->height, AV_PIX_FMT_BGR24, movie->width, movie->height,
                                 movie->codec->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
  if (movie->scaler == nullptr) {
    fail(reason, "no pixel conversion to the encoder's format");
    return false;
  }
  return true;
}

bool open_file(AviMovie* movie, const char** reason) {
  if (avio_open(&movie->format->pb, movie->path.c_str(), AVIO_FLAG_WRITE) < 0) {
    fail(reason, "the movie file cannot be made");
    return false;
  }
  // Set before the header is written, so that a failure there still closes and removes the file.
  movie->file_open = true;
  if (avformat_write_header(movie->format, nullptr) < 0) {
    fail(reason, "the movie file's header cannot be written");
    return false;
  }
  return true;
}

// Hands every packet the encoder has ready to the file. Returns false when
// the file refuses one.
bool drain_packets(AviMovie* movie) {
  bool written = true;
  while (avcodec_receive_packet(movie->codec, movie->packet) == 0) {
    // Writing the header may change the stream's time base, so the encoder's ticks are converted.
    av_packet_rescale_ts(movie->packet, movie->codec->time_base, movie->stream->time_base);
    movie->packet->stream_index = movie->stream->index;
    // This call takes over the packet's data even on failure, leaving it blank for the next
    // receive.
    if (av_interleaved_write_frame(movie->format, movie->packet) < 0) written = false;
  }
  return written;
}

}  // namespace

AviMovie* open_avi_movie(const char* path, int32_t width, int32_t height, int32_t frames_per_second,
                         const char** reason) {
  if (path == nullptr || width < 1 || height < 1 || frames_per_second < 1) {
    fail(reason, "no file name, no frame size or no frame rate");
    return nullptr;
  }
  auto movie = std::make_unique<AviMovie>();
  movie->width = width;
  movie->height = height;
  movie->path = path;
  av_log_set_level(AV_LOG_ERROR);
  if (avformat_alloc_output_context2(&movie->format, nullptr, "avi", path) < 0 || movie->format == nullptr) {
    fail(reason, "the AVI container is not available");
    return nullptr;
  }
  if (!open_encoder(movie.get(), frames_per_second, reason) || !make_frame(movie.get(), reason) ||
      !open_file(movie.get(), reason)) {
    // Remove only a file this call has created or truncated; an earlier failure leaves an existing
    // file of that name alone.
    const bool made = movie->file_open;
    free_avi_movie(movie.get());
    if (made) std::remove(path);
    return nullptr;
  }
  return movie.release();
}

int32_t avi_movie_codec(const AviMovie* movie) { return movie != nullptr ? movie->codec_kind : kAviMovieRawBgr; }

int write_avi_movie_frame(AviMovie* movie, const uint8_t* pixels, int32_t stride) {
  if (movie == nullptr || pixels == nullptr || stride < movie->width * 3) return 0;
  // The encoder may still hold the last frame's buffer; this gives the frame one of its own in
  // that case.
  if (av_frame_make_writable(movie->frame) < 0) return 0;
  // The rows come bottom first; the encoders take them top first.
  const uint8_t* top_row = pixels + static_cast<int64_t>(stride) * (movie->height - 1);
  // With 3 rows of stride 12 the top row starts at byte 24, and -12 steps on to bytes 12 and 0.
  const int negative_stride = -stride;
  sws_scale(movie->scaler, &top_row, &negative_stride, 0, movie->height, movie->frame->data,
            movie->frame->linesize);
  movie->frame->pts = movie->next_frame++;
  movie->frame->pict_type = AV_PICTURE_TYPE_I;
  if (avcodec_send_frame(movie->codec, movie->frame) < 0) return 0;
  return drain_packets(movie) ? 1 : 0;
}

int close_avi_movie(AviMovie* movie) {
  if (movie == nullptr) return 1;
  std::unique_ptr<AviMovie> owned(movie);
  // A null frame tells the encoder that no more follow, which releases any packets it held back.
  bool finished = avcodec_send_frame(movie->codec, nullptr) == 0 && drain_packets(movie);
  // The trailer call stands first in the expression so that it runs even after a failed drain.
  finished = av_write_trailer(movie->format) == 0 && finished;
  free_avi_movie(movie);
  return finished ? 1 : 0;
}
